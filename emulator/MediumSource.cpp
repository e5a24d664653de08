/*
 * Builds, names and converts to and from text the three kinds of disc source. The named
 * constructors set only the fields their type uses. blankByName and blankName map the two extra
 * blank names onto the formatted flag, and serialize writes the line that parse reads back.
 */
#include "MediumSource.h"

#include "emulator/TextFields.h"

namespace emu {

MediumSource MediumSource::blank(MediumKind kind, bool formatted, std::uint32_t capacity) {
    MediumSource s;
    s.type = Type::Blank;
    s.kind = kind;
    s.formatted = formatted;
    s.capacity = capacity;
    return s;
}

MediumSource MediumSource::image(std::filesystem::path file, MediumKind kind) {
    MediumSource s;
    s.type = Type::Image;
    s.kind = kind;
    s.path = std::move(file);
    return s;
}

MediumSource MediumSource::saved(std::filesystem::path prefix) {
    MediumSource s;
    s.type = Type::Saved;
    s.path = std::move(prefix);
    return s;
}

// The two extra names are checked before the kind table, and a pressed kind has no blank. A plain
// dvd+rw comes out formatted; every other kind comes out unformatted.
std::optional<MediumSource> MediumSource::blankByName(std::string_view name) {
    if (name == "dvd-rw-ro")
        return blank(MediumKind::DvdRw, true);
    if (name == "dvd+rw-unformatted")
        return blank(MediumKind::DvdPlusRw, false);
    const auto kind = kindFromName(name);
    if (!kind || isPressed(*kind))
        return std::nullopt;
    return blank(*kind, *kind == MediumKind::DvdPlusRw);
}

std::vector<std::string> MediumSource::blankNames() {
    return {"cd-r",     "cd-rw",     "dvd-r",
            "dvd-rw",   "dvd-rw-ro", "dvd+r",
            "dvd+r-dl", "dvd+rw",    "dvd+rw-unformatted",
            "dvd-ram"};
}

std::string MediumSource::blankName() const {
    if (kind == MediumKind::DvdRw && formatted)
        return "dvd-rw-ro";
    if (kind == MediumKind::DvdPlusRw && !formatted)
        return "dvd+rw-unformatted";
    return std::string(kindName(kind));
}

std::string MediumSource::serialize() const {
    switch (type) {
    case Type::Blank:
        return "blank " + blankName() + ' ' + std::to_string(capacity);
    case Type::Image:
        return "image " + std::string(kindName(kind)) + ' ' + path.string();
    case Type::Saved:
        return "saved " + path.string();
    }
    return {};
}

// A blank line needs exactly three words, the third a number. For image and saved, the path is cut
// from the original text at the start of its word, which works because splitWords returns views
// into text. Blanks inside the path therefore survive: "saved /a b/c" keeps "/a b/c".
std::optional<MediumSource> MediumSource::parse(std::string_view text) {
    const auto w = splitWords(text);
    if (w.size() == 3 && w[0] == "blank") {
        auto s = blankByName(w[1]);
        if (!s || !parseUnsigned(w[2], s->capacity))
            return std::nullopt;
        return s;
    }
    // Paths run to the end of the line, blanks included.
    if (w.size() >= 3 && w[0] == "image") {
        const auto kind = kindFromName(w[1]);
        if (!kind)
            return std::nullopt;
        return image(std::string(text.substr(w[2].data() - text.data())), *kind);
    }
    if (w.size() >= 2 && w[0] == "saved")
        return saved(std::string(text.substr(w[1].data() - text.data())));
    return std::nullopt;
}

} // namespace emu
