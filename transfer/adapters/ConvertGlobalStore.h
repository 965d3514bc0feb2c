#pragma once
// Process-wide settings and objects of the transfer engine, set once by the
// application object at start-up and owned by it; everything else only reads.

class TDBConvertObjectFactory;

// Readers hand date and time values over as fixed texts ("yyyy-mm-dd",
// "hh:nn:ss", "yyyy-mm-dd hh:nn:ss"); when off, as the engine writes them.
// This product reads them as text.
extern bool ReadDateTimeAsText;

// The readers and writers of the source and the target connection.
extern TDBConvertObjectFactory* SourceConvertObjectFactory;
extern TDBConvertObjectFactory* TargetConvertObjectFactory;
