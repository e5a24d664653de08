#pragma once
// The disc in the engine's selected drive in the program's terms: whether it is blank or can
// take data, its kind and its size as the user is shown them. The caller selects the drive
// first and passes the MediaCode it has just read.

#include <QString>

namespace drives {

class Engine;

// No session on the disc; a DVD+RW is blank when formatted and empty (one session whose free
// space is the whole disc). Any failing answer counts as not blank.
bool isDiscBlank(Engine& engine, int mediaCode);

// Pressed discs never; any other disc as the engine says.
bool isDiscWritable(Engine& engine, int mediaCode);

// No block of the disc is used: all its blocks are free, or the engine knows no disc there
// (asked after a burn, which has then written nothing).
bool selectedDiscHoldsNothing(Engine& engine);

// "700MB" below 740,000,000 bytes of capacity, "4.7GB" below 4,800,000,000, else "";
// "" for pressed discs. withBlank puts a blank before a label.
QString discCapacityLabel(Engine& engine, int mediaCode, bool withBlank);

// "CD-R", "DVD+RW", ...; "" for no disc or an unknown code.
QString discTypeName(int mediaCode);

} // namespace drives
