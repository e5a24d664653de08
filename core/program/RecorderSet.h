#pragma once
// Recorders by drive letter, each with its readable name, in an order that means something:
// the device settings' order for the recorders an action uses, letter order for the
// recorders a scan of the machine found. Actions walk the set; nothing spells the drives
// out as text except where a user reads them.

#include <QChar>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <utility>
#include <vector>

namespace core {

struct Recorder {
    Recorder() = default;
    // Not explicit: a letter alone stands for a recorder whose name is not known.
    Recorder(QChar letter, QString name = {}) : letter(letter), name(std::move(name)) {}
    Recorder(char16_t letter, QString name = {}) : Recorder(QChar(letter), std::move(name)) {}

    QChar letter;
    QString name; // the device's readable name; "" when not known

    // The text a drive list holds, "E: name": its first character is the letter, and what
    // follows the letter and its colon, trimmed, is the name.
    static Recorder fromEntry(const QString& entry);

    // "E:", as event lines and records name the drive.
    QString drive() const { return letter + QStringLiteral(":"); }
    // "E: name", as drive lists show a recorder.
    QString entry() const { return drive() + u' ' + name; }

    bool operator==(const Recorder&) const = default;
};

class RecorderSet {
public:
    using const_iterator = std::vector<Recorder>::const_iterator;

    RecorderSet() = default;
    RecorderSet(std::initializer_list<Recorder> recorders) : recorders_(recorders) {}

    // At the end; a letter already in the set may stand twice (the settings can hold it so).
    void add(Recorder recorder) { recorders_.push_back(std::move(recorder)); }

    bool isEmpty() const { return recorders_.empty(); }
    int size() const { return static_cast<int>(recorders_.size()); }
    const_iterator begin() const { return recorders_.begin(); }
    const_iterator end() const { return recorders_.end(); }

    // The first recorder with this letter, or nullptr.
    const Recorder* find(QChar letter) const;
    bool contains(QChar letter) const { return find(letter) != nullptr; }
    // Whether every recorder of `other` has its letter here.
    bool containsAll(const RecorderSet& other) const;
    // The same drives in the same order, whatever their names.
    bool sameDrives(const RecorderSet& other) const;

    // "E:F:", the drives as captions and messages show them; "" for none.
    QString drives() const;
    // Each recorder's entry, "E: name", in order.
    QStringList entries() const;

    bool operator==(const RecorderSet&) const = default;

private:
    std::vector<Recorder> recorders_;
};

// The recorders of this program run: those the device settings put in use, and those the last
// scan of the machine found. Filled by the drives subsystem; read by what lists or walks
// the drives.
struct RecorderSets {
    RecorderSet inUse;   // the configured ones, in the settings' order; empty = none configured
    RecorderSet scanned; // in letter order
};

} // namespace core
