#pragma once
// Process-wide settings and objects of the transfer engine, set once by the
// application object at start-up and owned by it; everything else only reads.

class TDBConvertObjectFactory;

// The readers and writers of the source and the target connection.
extern TDBConvertObjectFactory* SourceConvertObjectFactory;
extern TDBConvertObjectFactory* TargetConvertObjectFactory;
