#pragma once
// The source and target sides' database object factories, set once by the
// application object at start-up and owned by it; everything else only reads.

class TDBObjectFactory;

extern TDBObjectFactory* SourceDBObjectFactory;
extern TDBObjectFactory* TargetDBObjectFactory;
