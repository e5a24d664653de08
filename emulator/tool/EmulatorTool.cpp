/*
 * Carries out the emulator control tool's commands on the drives of an Emulator and on a DiscShelf
 * that share one folder. run picks that folder (from --folder, the environment variable or the
 * user's own folder) and checks the command's argument count against a table. It then builds a
 * Session and calls the one method that matches the command. Every command that puts a disc into a
 * drive, or empties one, first goes through Session::takeOut, so a written disc reaches the shelf
 * before the drive changes. Usage errors print the usage text and give status 2; any other
 * exception prints one line and gives 1.
 */
#include "EmulatorTool.h"

#include "DiscShelf.h"

#include "emulator/DriveModel.h"
#include "emulator/Emulator.h"
#include "emulator/TextFields.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>

namespace emu {

namespace {

namespace fs = std::filesystem;

// Kept apart from other runtime errors so that run can answer it with the usage text and exit
// status 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Takes "e", "E", "e:" or "E:": a trailing colon is dropped, and only ASCII a to z are raised to
// capitals, so "e:" becomes 'E'. The letter must then pass DriveConfig::isDriveLetter.
char letterArgument(const std::string& text) {
    std::string t = text;
    if (t.size() == 2 && t[1] == ':')
        t.pop_back();
    if (t.size() != 1)
        throw UsageError("not a drive letter: " + text);
    const char letter = static_cast<char>(t[0] >= 'a' && t[0] <= 'z' ? t[0] - 'a' + 'A' : t[0]);
    if (!DriveConfig::isDriveLetter(letter))
        throw UsageError("a drive letter is C to Z: " + text);
    return letter;
}

std::string_view statusName(DiscStatus s) {
    switch (s) {
    case DiscStatus::Empty:
        return "blank";
    case DiscStatus::Incomplete:
        return "appendable";
    case DiscStatus::Complete:
        return "closed";
    case DiscStatus::RandomAccess:
        return "random access";
    }
    // Reached only for a value outside the four enumerators.
    return "?";
}

// The kind's name comes from the blank disc of the same kind and formatting. An unformatted disc
// stops after "unformatted", and a random-access disc gets no session count. The tray note always
// comes last.
std::string discSummary(const std::optional<MediumState>& medium, bool trayOpen) {
    std::string tray = trayOpen ? ", tray open" : "";
    if (!medium)
        return "no disc" + tray;
    std::string text = MediumSource::blank(medium->kind, medium->formatted).blankName();
    if (medium->needsFormat())
        return text + ", unformatted" + tray;
    text += ", " + std::string(statusName(medium->discStatus()));
    if (!medium->isRandomAccess())
        text += ", " + std::to_string(medium->closedSessions) + " closed session(s)";
    return text + tray;
}

// Holds an Emulator and a DiscShelf built on the same folder, plus the output stream. Each public
// method is one command, and `a` holds the arguments after the command name. run has already
// checked their count against its table, so a.at() stays within range.
class Session {
public:
    Session(const fs::path& folder, std::ostream& out)
        : emulator_(folder), shelf_(folder), out_(out) {}

    void list() {
        const auto drives = emulator_.drives();
        if (drives.empty())
            out_ << "no emulated drives in " << emulator_.folder().string() << '\n';
        for (const auto& d : drives) {
            // Each drive is opened from its folder only to read a snapshot of its disc and tray.
            EmulatedDrive drive(d.folder);
            const auto s = drive.snapshot();
            out_ << d.config.letter << ": " << d.config.model << " - "
                 << discSummary(s.medium, s.state.trayOpen) << '\n';
        }
    }

    void models() {
        for (const DriveModel& m : DriveModel::catalogue())
            out_ << m.name << " - " << m.description << '\n';
    }

    void add(const std::vector<std::string>& a) {
        DriveConfig config;
        config.letter = letterArgument(a.at(0));
        // With no third argument, config.address keeps whatever DriveConfig gives it by default.
        config.model = a.size() > 1 ? a[1] : "dvd-rw-dl";
        if (a.size() > 2) {
            std::uint32_t h = 0, t = 0, l = 0;
            const auto parts = a[2];
            // The first and the last colon split the text into three numbers, each at most 255.
            // "0:1:0" gives c1 = 1 and c2 = 3, so the address is 0, 1, 0. "1:2" has only one
            // colon, so c1 == c2 and the text is refused.
            const auto c1 = parts.find(':'), c2 = parts.rfind(':');
            if (c1 == std::string::npos || c1 == c2 || !parseUnsigned(parts.substr(0, c1), h) ||
                !parseUnsigned(parts.substr(c1 + 1, c2 - c1 - 1), t) ||
                !parseUnsigned(parts.substr(c2 + 1), l) || h > 255 || t > 255 || l > 255)
                throw UsageError("an address is HA:TARGET:LUN");
            config.address = ScsiAddress{static_cast<std::uint8_t>(h), static_cast<std::uint8_t>(t),
                                         static_cast<std::uint8_t>(l)};
        }
        const auto entry = emulator_.addDrive(config);
        out_ << "added drive " << config.letter << ": (" << config.model << ") in "
             << entry.folder.string() << '\n';
    }

    void blank(const std::vector<std::string>& a) {
        const auto source = MediumSource::blankByName(a.at(1));
        if (!source)
            throw UsageError("unknown kind of blank disc: " + a.at(1));
        const auto d = drive(a.at(0));
        // The kind is checked before the drive's current disc is taken out, so a refused blank
        // leaves the old disc where it was.
        refuseUnreadable(*d, source->kind);
        takeOut(*d);
        d->insert(*source);
        out_ << "loaded a blank " << a.at(1) << " disc into " << letterArgument(a.at(0)) << ":\n";
    }

    void image(const std::vector<std::string>& a) {
        const fs::path file = a.at(1);
        // Read first, so that a missing or unreadable file fails before the drive is touched.
        const std::uintmax_t size = readableFileSize(file);
        MediumKind kind = MediumKind::CdRom;
        if (a.size() > 2) {
            const auto k = kindFromName(a[2]);
            if (!k)
                throw UsageError("unknown kind of disc: " + a[2]);
            kind = *k;
        } else if (size > std::uintmax_t{defaultCapacity(MediumKind::CdR)} * 2048) {
            kind = MediumKind::DvdRom;
        }
        const auto d = drive(a.at(0));
        refuseUnreadable(*d, kind);
        takeOut(*d);
        d->insert(MediumSource::image(file, kind));
        out_ << "loaded " << file.string() << " as a closed " << kindName(kind) << " disc into "
             << letterArgument(a.at(0)) << ":\n";
    }

    void remove(const std::vector<std::string>& a) {
        const auto d = drive(a.at(0));
        // The disc leaves first, so a written one survives on the shelf before the drive's folder
        // is deleted.
        const bool shelved = takeOut(*d);
        const fs::path folder = d->folder();
        {
            // A program that uses the drive finishes its command first.
            const DriveFolder files(folder);
            // The lock lasts until the end of the block, so the folder is deleted only while no
            // command holds it.
            const auto lock = files.lock();
            fs::remove_all(folder);
        }
        // "and its disc" is printed whenever nothing went onto the shelf, that is, for a dropped
        // blank disc and for an empty drive alike.
        out_ << "removed drive " << letterArgument(a.at(0))
             << (shelved ? ":\n" : ": and its disc\n");
    }

    void eject(const std::vector<std::string>& a) {
        const auto d = drive(a.at(0));
        // Read before takeOut, which leaves the drive empty. When a disc goes onto the shelf,
        // takeOut has already printed the message, so no branch prints here.
        const bool had = d->snapshot().medium.has_value();
        if (!takeOut(*d) && had)
            out_ << "took the blank disc out of " << letterArgument(a.at(0)) << ":\n";
        else if (!had)
            out_ << "no disc in " << letterArgument(a.at(0)) << ":\n";
    }

    void discs() {
        const auto discs = shelf_.discs();
        if (discs.empty())
            out_ << "no discs on the shelf in " << shelf_.folder().string() << '\n';
        for (const auto& disc : discs)
            out_ << disc.name << " - " << discSummary(disc.medium, false) << '\n';
    }

    void load(const std::vector<std::string>& a) {
        const auto d = drive(a.at(0));
        const std::string& name = a.at(1);
        // shelf_.medium throws when there is no such disc. It also gives the kind to check, all
        // before the drive's current disc is taken out.
        refuseUnreadable(*d, shelf_.medium(name).kind);
        takeOut(*d);
        shelf_.load(name, *d);
        out_ << "loaded \"" << name << "\" into " << letterArgument(a.at(0)) << ":\n";
    }

    void save(const std::vector<std::string>& a) {
        // The number printed is the sector count returned by DiscShelf::save.
        const std::uint32_t sectors = shelf_.save(a.at(0), a.at(1));
        out_ << "saved \"" << a.at(0) << "\" as " << a.at(1) << " (" << sectors << " sectors)\n";
    }

    void discard(const std::vector<std::string>& a) {
        shelf_.discard(a.at(0));
        out_ << "discarded \"" << a.at(0) << "\"\n";
    }

    // Paced, the drive writes at its real speed through its drive buffer.
    void pace(const std::vector<std::string>& a) {
        // The word is checked before the drive is opened, so a bad word fails as a usage error.
        if (a.at(1) != "on" && a.at(1) != "off")
            throw UsageError("pace takes on or off: " + a.at(1));
        drive(a.at(0))->setPaced(a.at(1) == "on");
        out_ << letterArgument(a.at(0)) << ": writes "
             << (a.at(1) == "on" ? "at its real speed" : "as fast as it is sent data") << '\n';
    }

    void show(const std::vector<std::string>& a) {
        const auto d = drive(a.at(0));
        const auto s = d->snapshot();
        // Reserved sectors show only when non-zero. After the tracks come the drive's queued
        // entries and its faults, in their serialized form.
        out_ << "drive " << d->config().letter << ": " << d->model().name << " ("
             << d->model().description << ")\n"
             << "folder " << d->folder().string() << '\n'
             << "tray " << (s.state.trayOpen ? "open" : "closed")
             << (s.state.locked ? ", removal prevented" : "") << '\n'
             << "disc " << discSummary(s.medium, s.state.trayOpen) << '\n'
             << "pacing " << (s.state.paced ? "on" : "off") << ", " << s.state.underruns
             << " buffer underrun(s)\n";
        if (s.medium) {
            out_ << "capacity " << s.medium->capacity << " sectors, content up to sector "
                 << s.contentEnd << '\n';
            for (const Track& t : s.medium->tracks)
                out_ << "track " << t.number << " session " << t.session << " start " << t.start
                     << " recorded " << t.recorded
                     << (t.reserved ? " reserved " + std::to_string(t.reserved) : "")
                     << (t.closed ? " closed" : " open") << '\n';
        }
        for (const auto& q : s.state.queue)
            out_ << "queued " << q.serialize() << '\n';
        for (const auto& f : s.state.faults)
            out_ << "fault " << f.serialize() << '\n';
    }

private:
    // A written disc goes onto the shelf before anything else goes into its drive.
    bool takeOut(EmulatedDrive& d) {
        // Returns true only when a disc went onto the shelf. It returns false both for an empty
        // drive and for a blank disc that was dropped.
        const auto name = shelf_.takeOut(d);
        if (name)
            out_ << "took the disc out of " << d.config().letter << ": onto the shelf as \""
                 << *name << "\"\n";
        return name.has_value();
    }

    // A drive takes only the discs its model reads: a CD recorder has no room for a DVD.
    static void refuseUnreadable(EmulatedDrive& d, MediumKind kind) {
        if (d.model().canRead(kind))
            return;
        std::string takes;
        // The message lists every kind the model reads, separated by commas.
        for (const MediumKind k : d.model().reads)
            takes += (takes.empty() ? "" : ", ") + std::string(kindName(k));
        throw std::runtime_error("drive " + std::string(1, d.config().letter) + ": (" +
                                 d.model().name + ") cannot take a " + std::string(kindName(kind)) +
                                 " disc; it takes " + takes);
    }

    // The size of an image file that can be read, or one line that says why it cannot.
    static std::uintmax_t readableFileSize(const fs::path& file) {
        // file_size finds a missing file. The open that follows catches a file that exists but
        // cannot be read. The descriptor is closed at once, because insert opens the file itself.
        std::error_code ec;
        const std::uintmax_t size = fs::file_size(file, ec);
        if (ec)
            throw std::runtime_error("cannot read the image file " + file.string() + ": " +
                                     ec.message());
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            throw std::runtime_error("cannot read the image file " + file.string() + ": " +
                                     std::strerror(errno));
        ::close(fd);
        return size;
    }

    // A letter that is not valid is a UsageError. A valid letter with no drive throws a plain
    // runtime_error, which ends with status 1 and no usage text.
    std::unique_ptr<EmulatedDrive> drive(const std::string& letterText) {
        const char letter = letterArgument(letterText);
        auto d = emulator_.open(letter);
        if (!d)
            throw std::runtime_error(std::string("no emulated drive ") + letter + ":");
        return d;
    }

    Emulator emulator_;
    DiscShelf shelf_;
    std::ostream& out_;
};

} // namespace

void EmulatorTool::printUsage(std::ostream& out) {
    out << "usage: discwright-emulator [--folder DIR] COMMAND [ARGUMENTS]\n"
           "The folder is $DISCWRIGHT_EMULATOR, else the user's own folder\n"
           "(~/.local/share/discwright/emulator), which scripts/run prepares.\n"
           "  list                          the drives and their discs\n"
           "  models                        the drive models\n"
           "  add LETTER [MODEL] [HA:T:L]   a new drive (model dvd-rw-dl by default)\n"
           "  blank LETTER KIND             load a blank disc; kinds:";
    // The blank kinds come from MediumSource::blankNames, so the list follows the kinds that the
    // blank command accepts.
    for (const auto& name : MediumSource::blankNames())
        out << ' ' << name;
    out << "\n"
           "  image LETTER FILE [KIND]      load an image file as a closed disc\n"
           "                                (cd-rom, or dvd-rom when larger than a CD)\n"
           "  eject LETTER                  take the disc out\n"
           "  remove LETTER                 remove the drive\n"
           "  show LETTER                   the state of a drive and its disc\n"
           "  pace LETTER on|off            write at the drive's real speed (off: at once)\n"
           "A written disc taken out of a drive (by blank, image, load, eject or remove) goes\n"
           "onto the shelf, named by its label and the time it was taken out:\n"
           "  discs                         the discs on the shelf\n"
           "  load LETTER NAME              put a disc from the shelf into a drive\n"
           "  save NAME FILE                write a disc on the shelf as an image file\n"
           "  discard NAME                  throw a disc on the shelf away\n";
}

int EmulatorTool::run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> rest = args;
    std::optional<fs::path> folder;
    // --folder is recognised only as the first two arguments.
    if (rest.size() >= 2 && rest[0] == "--folder") {
        folder = rest[1];
        rest.erase(rest.begin(), rest.begin() + 2);
    }
    // Set but empty, the variable switches the emulated recorders off.
    const char* variable = std::getenv(kEmulatorEnvironmentVariable);
    // When the variable is set, its value decides; otherwise the user's folder is used. Either
    // call can leave folder empty, and that case is handled below.
    if (!folder)
        folder = variable ? Emulator::folderFromEnvironment() : Emulator::userFolder();
    // Help is handled before the folder check, so usage prints even when there is no folder. With
    // no command at all, it goes to err with status 2.
    if (rest.empty() || rest[0] == "--help" || rest[0] == "help") {
        printUsage(rest.empty() ? err : out);
        return rest.empty() ? 2 : 0;
    }
    if (!folder) {
        err << (variable ? "discwright-emulator: the emulated recorders are switched off "
                           "(DISCWRIGHT_EMULATOR is empty); give --folder\n"
                         : "discwright-emulator: no home folder; set DISCWRIGHT_EMULATOR or "
                           "give --folder\n");
        return 2;
    }
    const std::string command = rest[0];
    const std::vector<std::string> a(rest.begin() + 1, rest.end());
    // Each command maps to the least and the most number of arguments it takes. "add" takes 1 to
    // 3.
    const std::map<std::string, std::pair<std::size_t, std::size_t>> arity{
        {"list", {0, 0}},   {"models", {0, 0}}, {"add", {1, 3}},  {"blank", {2, 2}},
        {"image", {2, 3}},  {"eject", {1, 1}},  {"show", {1, 1}}, {"remove", {1, 1}},
        {"pace", {2, 2}},   {"discs", {0, 0}},  {"load", {2, 2}}, {"save", {2, 2}},
        {"discard", {1, 1}}};
    try {
        const auto it = arity.find(command);
        // Thrown inside the try, so an unknown command or a wrong count also prints the usage
        // text.
        if (it == arity.end() || a.size() < it->second.first || a.size() > it->second.second)
            throw UsageError("unknown command or wrong number of arguments: " + command);
        // Built only after validation, so a bad command line opens no emulator folder.
        Session session(*folder, out);
        // The final else is show, the only name in the table left after the others.
        if (command == "list")
            session.list();
        else if (command == "models")
            session.models();
        else if (command == "add")
            session.add(a);
        else if (command == "blank")
            session.blank(a);
        else if (command == "image")
            session.image(a);
        else if (command == "eject")
            session.eject(a);
        else if (command == "remove")
            session.remove(a);
        else if (command == "pace")
            session.pace(a);
        else if (command == "discs")
            session.discs();
        else if (command == "load")
            session.load(a);
        else if (command == "save")
            session.save(a);
        else if (command == "discard")
            session.discard(a);
        else
            session.show(a);
        return 0;
    } catch (const UsageError& e) {
        // Usage errors print the message followed by the full usage text.
        err << "discwright-emulator: " << e.what() << '\n';
        printUsage(err);
        return 2;
    } catch (const std::exception& e) {
        // Any other failure prints only its one line, with status 1.
        err << "discwright-emulator: " << e.what() << '\n';
        return 1;
    }
}

} // namespace emu
