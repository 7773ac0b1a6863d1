#pragma once

// cSerialize.h: the object stream: TSerialize, TSerializeList, TClassRegistry, TSerializeWriter
// and TSerializeReader, each in a unit of its own.
// Layer: the bottom, with cFileIO; it includes nothing of the system above.
//
// Every persistent object writes and reads itself through the stream. Objects are named by class
// on their first appearance and referred back to by index afterwards, so that shared references
// between pins, wires and joints survive a round trip.
//
// The reader treats its input as untrusted. Each place in a record that holds an object declares
// what it expects (a class, and whether it owns the object or only refers to it); the reader
// refuses anything else with EReadError, and a failed read destroys every object it made exactly
// once. Records follow two rules so that this holds:
//  - an owned object is read straight into the field that owns it (ReadOwned, ReadList), never
//    into a local that might be destroyed before the read completes;
//  - a class that keeps plain references to other objects overrides DropLinks and CheckLinks.

#include "persistence/cSerializeList.h"
#include "persistence/cSerializeObject.h"
#include "persistence/cSerializeReader.h"
#include "persistence/cSerializeRegistry.h"
#include "persistence/cSerializeWriter.h"
