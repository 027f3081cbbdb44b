#include "machines/listinfo_xml.h"

#include "core/text_lines.h"

#include <algorithm>
#include <array>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <thread>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace machines {

namespace {

using sv = std::string_view;

// Steps of the build, reported with a failure.
constexpr int kStepMachines = 80;

// A line the scanners cannot read (an attribute without its closing quote, an
// element without the "<" that ends its text). `at` points into the listing
// or into the line being read.
struct DamagedLine {
    const char* at;
};
// The listing ends inside a machine being skipped.
struct UnexpectedEnd {};

inline const char* findIn(const char* b, const char* e, sv needle)
{
    if (e - b < static_cast<std::ptrdiff_t>(needle.size())) return nullptr;
    return static_cast<const char*>(memmem(b, size_t(e - b), needle.data(), needle.size()));
}

// Searches inside one line: short haystacks, where memmem's set-up costs more than the search.
inline const char* findInLine(sv line, sv needle)
{
    const size_t at = line.find(needle);
    return at == sv::npos ? nullptr : line.data() + at;
}

inline bool contains(sv line, sv needle) { return line.find(needle) != sv::npos; }

// The value of the first attribute whose text ends in `key` ("name=" also
// finds "machine name="): from one character after the key (the opening
// quote) to the next double quote. Empty when the key does not occur.
inline sv attr(sv line, sv key)
{
    const char* end = line.data() + line.size();
    const char* k = findInLine(line, key);
    if (!k) return {};
    const char* v = k + key.size() + 1;
    if (v > end) throw DamagedLine{k};
    const char* q = static_cast<const char*>(memchr(v, '"', size_t(end - v)));
    if (!q) throw DamagedLine{k};
    return sv(v, size_t(q - v));
}

// The text after the first occurrence of `tag` up to the next "<".
inline sv elementText(sv line, sv tag)
{
    const char* end = line.data() + line.size();
    const char* t = findInLine(line, tag);
    if (!t) return {};
    const char* v = t + tag.size();
    const char* q = static_cast<const char*>(memchr(v, '<', size_t(end - v)));
    if (!q) throw DamagedLine{t};
    return sv(v, size_t(q - v));
}

inline sv trimBlanks(sv s)
{
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

inline char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }
inline char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }

std::string lowerCopy(sv s)
{
    std::string out(s);
    for (char& c : out) c = lowerAscii(c);
    return out;
}

// The first `c` at or after `p`, or null. Lines are short (45 bytes on
// average), so an inline 16-byte scan beats a library call per line.
inline const char* findByte(const char* p, const char* end, char c)
{
#if defined(__SSE2__)
    const __m128i needle = _mm_set1_epi8(c);
    while (end - p >= 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int mask = _mm_movemask_epi8(_mm_cmpeq_epi8(chunk, needle));
        if (mask) return p + __builtin_ctz(unsigned(mask));
        p += 16;
    }
#endif
    return p < end ? static_cast<const char*>(memchr(p, c, size_t(end - p))) : nullptr;
}

inline bool isKey(const char* p, const char (&key)[6]) { return std::memcmp(p, key, 5) == 0; }

// Appends a field in double quotes, dropping any double quote inside it.
inline void putField(std::string& out, sv value, sv fallback)
{
    if (value.empty()) value = fallback;
    out += '"';
    // memchr must not be given the null pointer that an empty view may hold.
    if (value.empty() || !memchr(value.data(), '"', value.size())) {
        out.append(value);
    } else {
        for (char c : value)
            if (c != '"') out += c;
    }
    out += '"';
}

inline void append(QByteArray& out, sv s) { out.append(s.data(), qsizetype(s.size())); }
inline void append(std::string& out, sv s) { out.append(s); }

// Adds a value to a joined field: the first value sets it, later ones follow `separator`.
inline void addValue(std::string& field, bool seen, sv separator, sv value)
{
    if (!seen) field.assign(value);
    else {
        field.append(separator);
        field.append(value);
    }
}

// An INI file made of fresh sections, written in one go. Sections and keys
// compare without regard to case; a repeated key keeps its place and takes the
// new value, as the INI writer does.
class IniBuilder {
public:
    void set(sv section, sv key, sv value)
    {
        const std::string sectionKey = lowerCopy(section);
        auto it = index_.find(sectionKey);
        if (it == index_.end()) {
            it = index_.emplace(sectionKey, sections_.size()).first;
            sections_.push_back(Section{std::string(section), {}, {}});
        }
        Section& s = sections_[it->second];
        const auto [at, added] = s.index.try_emplace(lowerCopy(key), s.keys.size());
        if (added) s.keys.emplace_back(std::string(key), std::string(value));
        else s.keys[at->second].second.assign(value);
    }
    bool empty() const { return sections_.empty(); }
    // One empty line between sections when `spaced`.
    QByteArray bytes(bool spaced) const
    {
        QByteArray out;
        for (size_t i = 0; i < sections_.size(); ++i) {
            if (i && spaced) out += "\r\n";
            out += '[';
            append(out, sections_[i].name);
            out += "]\r\n";
            for (const auto& [k, v] : sections_[i].keys) {
                append(out, k);
                out += '=';
                append(out, v);
                out += "\r\n";
            }
        }
        return out;
    }

private:
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> keys;
        std::unordered_map<std::string, size_t> index;  // lower-case key -> place in keys
    };
    std::vector<Section> sections_;
    std::unordered_map<std::string, size_t> index_;
};

// One INI assignment, kept in listing order so that pieces read apart give the
// same file as one reading from the top.
struct IniSet {
    std::string section, key, value;
};

// Where a record's DeviceROMsRequired goes, and the device names it references
// (indices into Piece::refNames).
struct Patch {
    qsizetype offset;
    size_t refBegin, refEnd;
};

// The files of a piece while it is read: strings, which take small appends
// fast, kept by the reading thread from piece to piece so they seldom grow.
struct Files {
    std::string arcadeInfo, otherInfo, crcInfo, biosFilter, arcadeBios, otherBios;
};

// What one piece of the listing (whole machines, in order) gives.
struct Piece {
    QByteArray arcadeInfo, otherInfo, crcInfo, biosFilter, arcadeBios, otherBios;
    std::vector<Patch> arcadePatches, otherPatches;
    std::vector<uint32_t> refs;
    std::vector<std::string> refNames;
    std::vector<std::string> devicesWithROMs;
    std::vector<IniSet> biosSets, softFilters;
    int arcadeCount = 0, otherCount = 0;
    std::string lastDescription;
    long lines = 0;  // line ends in the piece
    // A failure: which, on which line of a damaged one, and at which step.
    enum class Failure { None, DamagedLine, UnexpectedEnd } failure = Failure::None;
    std::exception_ptr readError;  // the listing could not be read
    bool empty = true;              // a piece without bytes, which changes nothing
    long failedLine = 0;  // counted from the piece's first line
    int step = 0;
};

class Scanner {
public:
    Scanner(const char* data, const char* end, char sep, const std::unordered_set<std::string>& others,
            const CatverCategories* catver, Files& files)
        : data_(data), end_(end), sep_(sep), catver_(catver), others_(others), files_(files)
    {
        for (std::string* f : {&files.arcadeInfo, &files.otherInfo, &files.crcInfo, &files.biosFilter,
                               &files.arcadeBios, &files.otherBios})
            f->clear();
        // A piece of MAME's listing references a device every 400 bytes or so.
        pendingRefs_.reserve(size_t(end - data) / 256);
    }

    Piece run()
    {
        try {
            step_ = kStepMachines;
            readMachines();
        } catch (const DamagedLine& d) {
            out_.failure = Piece::Failure::DamagedLine;
            const char* at = (d.at < data_ || d.at > end_) ? current_ : d.at;
            out_.failedLine = long(std::count(data_, at, sep_)) + 1;
            out_.step = step_;
        } catch (const UnexpectedEnd&) {
            out_.failure = Piece::Failure::UnexpectedEnd;
            out_.step = step_;
        }
        out_.lines = lines_;
        out_.empty = data_ == end_;
        // The pending references become names: the piece's bytes do not outlive it.
        std::unordered_map<sv, uint32_t> index;
        out_.refs.reserve(pendingRefs_.size());
        for (const sv name : pendingRefs_) {
            const auto [it, added] = index.try_emplace(name, uint32_t(out_.refNames.size()));
            if (added) out_.refNames.emplace_back(name);
            out_.refs.push_back(it->second);
        }
        out_.devicesWithROMs.reserve(devicesWithROMs_.size());
        for (const sv name : devicesWithROMs_) out_.devicesWithROMs.emplace_back(name);
        out_.lastDescription = machine_;
        // The piece's files at their own size, the strings kept for the next piece.
        const std::pair<QByteArray*, const std::string*> files[] = {
            {&out_.arcadeInfo, &files_.arcadeInfo}, {&out_.otherInfo, &files_.otherInfo},
            {&out_.crcInfo, &files_.crcInfo},       {&out_.biosFilter, &files_.biosFilter},
            {&out_.arcadeBios, &files_.arcadeBios}, {&out_.otherBios, &files_.otherBios}};
        for (const auto& [bytes, text] : files)
            if (!text->empty()) *bytes = QByteArray(text->data(), qsizetype(text->size()));
        return std::move(out_);
    }

private:
    const char* lineEndFrom(const char* p) const
    {
        const char* nl = findByte(p, end_, sep_);
        return nl ? nl : end_;
    }
    const char* nextLineFrom(const char* p) const
    {
        const char* e = lineEndFrom(p);
        return e < end_ ? e + 1 : end_;
    }

    // A device machine is never written; it only tells whether machines that
    // reference it need device ROMs: it does when a "<rom " line comes before
    // the line that ends it. Returns where reading goes on.
    const char* readDevice(sv line, const char* next, bool raw)
    {
        const sv name = stable(attr(line, "machine name="), raw);
        const char* close = findIn(next, end_, "</mach");
        if (!close) throw UnexpectedEnd{};
        const char* after = nextLineFrom(close);
        if (findIn(next, after, "<rom ")) devicesWithROMs_.insert(name);
        lines_ += std::count(next, after, sep_);
        return after;
    }

    // A view that outlives the line: lines read without their tabs are copies.
    sv stable(sv value, bool raw)
    {
        if (raw) return value;
        owned_.emplace_back(value);
        return owned_.back();
    }

    // Moves past the line that holds "</mach", starting with the line at `p`.
    const char* skipMachine(const char* p)
    {
        const char* close = findIn(p, end_, "</mach");
        if (!close) throw UnexpectedEnd{};
        const char* after = nextLineFrom(close);
        lines_ += std::count(p, after, sep_);
        return after;
    }

    void newMachine()
    {
        rom_.clear();
        machine_.clear();
        clearRecord();
        biosPending_.clear();
        isBios_ = isOther_ = false;
    }

    // Every field but the short name and description, the display flag, the
    // rotate text and the seen flags.
    void clearRecord()
    {
        for (std::string* s : {&year_, &driver_, &palette_, &sound_, &graphics_, &control_, &manufacturer_,
                               &images_, &resolutions_, &orientations_, &refresh_, &setType_, &source_, &romOf_,
                               &category_, &brief_, &softLists_, &crc_, &rotate_})
            s->clear();
        romRequired_ = deviceROMs_ = chd_ = false;
        refsBegin_ = pendingRefs_.size();
        hasDisplay_ = displaySeen_ = controlSeen_ = instanceSeen_ = softSeen_ = false;
    }

    void readMachines()
    {
        const char* p = data_;
        while (p < end_) {
            const char* ls = p;
            current_ = ls;
            const char* le = lineEndFrom(p);
            p = le < end_ ? le + 1 : end_;
            lines_ += le < end_;
            if (sep_ == '\n' && le > ls && le[-1] == '\r') --le;
            while (ls < le && *ls == '\t') ++ls;
            if (le - ls < 5 || *ls != '<') {
                // A tab inside the first characters could still hide a key.
                if (ls < le && memchr(ls, '\t', size_t(le - ls))) p = withoutTabs(ls, le, p);
                continue;
            }
            p = dispatch(ls, le, p, true);
        }
    }

    // Reads a line again with every tab removed.
    const char* withoutTabs(const char* ls, const char* le, const char* next)
    {
        scratch_.assign(ls, size_t(le - ls));
        scratch_.erase(std::remove(scratch_.begin(), scratch_.end(), '\t'), scratch_.end());
        if (scratch_.size() < 5 || scratch_[0] != '<') return next;
        const std::string copy = scratch_;
        return dispatch(copy.data(), copy.data() + copy.size(), next, false);
    }

    // Acts on one line by its first five characters; returns where reading goes on.
    const char* dispatch(const char* ls, const char* le, const char* next, bool raw)
    {
        // Lines whose values are read must not carry tabs inside.
        auto clean = [&]() -> bool { return !raw || !memchr(ls, '\t', size_t(le - ls)); };
        const sv line(ls, size_t(le - ls));
        switch (ls[1]) {
        case 'm':
            if (isKey(ls, "<mach")) {
                if (!clean()) return withoutTabs(ls, le, next);
                if (contains(line, R"(isdevice="yes")")) return readDevice(line, next, raw);
                newMachine();
                isBios_ = contains(line, R"(isbios="yes")");
                rom_.assign(attr(line, "machine name="));
                source_.assign(attr(line, "sourcefile="));
                if (contains(line, "cloneof=")) {
                    setType_.assign("Clone of ");
                    setType_.append(attr(line, "cloneof="));
                }
                if (contains(line, "romof=")) romOf_.assign(attr(line, "romof="));
                isOther_ = others_.count(rom_) != 0;
                return next;
            }
            if (isKey(ls, "<manu")) {
                if (!clean()) return withoutTabs(ls, le, next);
                CleanEntities(elementText(line, "<manufacturer>"), manufacturer_);
                if (manufacturer_ == "MAME") return skipMachine(next);
                return next;
            }
            break;
        case 'd':
            if (isKey(ls, "<devi")) {
                if (deviceROMs_) return next;
                if (!clean()) return withoutTabs(ls, le, next);
                if (contains(line, "ref name=")) {
                    const sv name = attr(line, "device_ref name=");
                    if (devicesWithROMs_.count(name)) deviceROMs_ = true;
                    else pendingRefs_.push_back(stable(name, raw));
                }
                return next;
            }
            if (isKey(ls, "<desc")) {
                if (!clean()) return withoutTabs(ls, le, next);
                CleanEntities(elementText(line, "<description>"), scratch2_);
                machine_.assign(trimBlanks(scratch2_));
                if (isBios_) {
                    isBios_ = false;
                    writeBiosFilterLine();
                    return skipMachine(next);
                }
                return next;
            }
            if (isKey(ls, "<disp")) {
                if (!clean()) return withoutTabs(ls, le, next);
                readDisplay(line);
                return next;
            }
            if (isKey(ls, "<driv")) {
                if (!clean()) return withoutTabs(ls, le, next);
                ProperCase(attr(line, "driver status="), driver_);
                return next;
            }
            if (isKey(ls, "<disk")) {
                chd_ = true;
                return next;
            }
            break;
        case 'r':
            if (isKey(ls, "<rom ")) {
                romRequired_ = true;
                if (contains(line, "crc=")) {
                    if (!clean()) return withoutTabs(ls, le, next);
                    crc_.append(attr(line, "rom name="));
                    crc_ += '=';
                    crc_.append(attr(line, "crc="));
                    crc_ += ';';
                }
                return next;
            }
            break;
        case 'c':
            if (isKey(ls, "<cont")) {
                if (!clean()) return withoutTabs(ls, le, next);
                ProperCase(attr(line, "control type="), scratch2_);
                addValue(control_, controlSeen_, ", ", scratch2_);
                controlSeen_ = true;
                return next;
            }
            break;
        case '/':
            if (isKey(ls, "</mac")) {
                endMachine();
                return next;
            }
            break;
        case 'y':
            if (isKey(ls, "<year")) {
                if (!clean()) return withoutTabs(ls, le, next);
                year_.assign(elementText(line, "<year>"));
                return next;
            }
            break;
        case 'b':
            if (isKey(ls, "<bios")) {
                if (!clean()) return withoutTabs(ls, le, next);
                readBiosSet(line);
                return next;
            }
            break;
        case 'f':
            if (isKey(ls, "<feat")) {
                if (!clean()) return withoutTabs(ls, le, next);
                readFeature(line);
                return next;
            }
            break;
        case 'i':
            if (isKey(ls, "<inst")) {
                if (!clean()) return withoutTabs(ls, le, next);
                addValue(brief_, instanceSeen_, ";", attr(line, "briefname="));
                instanceSeen_ = true;
                return next;
            }
            break;
        case 's':
            if (isKey(ls, "<soft")) {
                if (!clean()) return withoutTabs(ls, le, next);
                readSoftwareList(line);
                return next;
            }
            break;
        default:
            break;
        }
        // Elements that carry nothing for the databases, and unknown lines.
        if (raw && (ls[1] == '\t' || ls[2] == '\t' || ls[3] == '\t' || ls[4] == '\t'))
            return withoutTabs(ls, le, next);
        return next;
    }

    void readDisplay(sv line)
    {
        hasDisplay_ = true;
        ProperCase(attr(line, "type="), scratch2_);
        addValue(images_, displaySeen_, ", ", scratch2_);
        if (images_ == "Lcd") images_ = "LCD";
        rotate_.assign(attr(line, "rotate="));
        addValue(orientations_, displaySeen_, ", ", (rotate_ == "90" || rotate_ == "270") ? "Vertical" : "Horizontal");
        const sv kind = sv(images_).substr(0, 3);
        if (kind == "Ras" || kind == "LCD") {
            scratch2_.assign(attr(line, "width="));
            scratch2_ += 'x';
            scratch2_.append(attr(line, "height="));
            addValue(resolutions_, displaySeen_, ", ", scratch2_);
        } else if (kind == "Vec") {
            resolutions_ = "N/A";
        }
        addValue(refresh_, displaySeen_, ", ", attr(line, "refresh="));
        displaySeen_ = true;
    }

    void readFeature(sv line)
    {
        std::string* target = contains(line, "palette")    ? &palette_
                              : contains(line, "graphics") ? &graphics_
                              : contains(line, "sound")    ? &sound_
                                                           : nullptr;
        if (!target) return;
        sv value;
        if (contains(line, "status")) value = attr(line, "status=");
        else if (contains(line, "overall")) value = attr(line, "overall=");
        if (!value.empty()) ProperCase(value, *target);
    }

    void readBiosSet(sv line)
    {
        const sv name = attr(line, "biosset name=");
        CleanEntities(trimBlanks(attr(line, "description=")), scratch2_);
        std::string& out = isOther_ ? files_.otherBios : files_.arcadeBios;
        append(out, rom_);
        out += ": ";
        append(out, scratch2_);
        out += "> ";
        append(out, name);
        out += "\r\n";
        biosPending_ += ";;";
        biosPending_ += scratch2_;
        biosPending_ += "> ";
        biosPending_.append(name);
    }

    void readSoftwareList(sv line)
    {
        const sv name = attr(line, "name=");
        const sv filter = contains(line, "filter=") ? attr(line, "filter=") : sv();
        addValue(softLists_, softSeen_, ";", name);
        if (!filter.empty()) out_.softFilters.push_back({rom_, std::string(name), std::string(filter)});
        softSeen_ = true;
    }

    // "Hide <description less 'bios'> Machines: <Short name>".
    void writeBiosFilterLine()
    {
        std::string name;
        name.reserve(machine_.size());
        for (size_t i = 0; i < machine_.size();) {
            if (i + 4 <= machine_.size() && lowerAscii(machine_[i]) == 'b' && lowerAscii(machine_[i + 1]) == 'i' &&
                lowerAscii(machine_[i + 2]) == 'o' && lowerAscii(machine_[i + 3]) == 's') {
                i += 4;
                continue;
            }
            name += machine_[i++];
        }
        std::string joined;
        for (size_t i = 0; i < name.size();) {
            if (name[i] == ' ' && i + 1 < name.size() && name[i + 1] == ' ') {
                i += 2;
                continue;
            }
            joined += name[i++];
        }
        files_.biosFilter += "Hide ";
        append(files_.biosFilter, trimBlanks(joined));
        files_.biosFilter += " Machines: ";
        ProperCase(rom_, scratch2_);
        append(files_.biosFilter, scratch2_);
        files_.biosFilter += "\r\n";
    }

    void putDeviceField(std::string& o, sv value, bool open, std::vector<Patch>& patches)
    {
        if (!open) {
            putField(o, value, {});
            return;
        }
        o += '"';
        patches.push_back({qsizetype(o.size()), refsBegin_, pendingRefs_.size()});
        o += '"';
    }

    void endMachine()
    {
        if (hasDisplay_) {
            // Device ROMs stay open while references to devices not yet seen are pending.
            const bool devOpen = !deviceROMs_ && pendingRefs_.size() > refsBegin_;
            if (catver_) {
                const std::string* c = catver_->find(QByteArrayView(rom_.data(), qsizetype(rom_.size())));
                category_ = c ? *c : std::string("Unknown");
            }
            if (manufacturer_ == "unknown") manufacturer_ = "Unknown";
            const sv romReq = romRequired_ ? "Yes" : "No";
            const sv devReq = deviceROMs_ ? "Yes" : "No";
            const sv chd = chd_ ? "Yes" : "No";
            if (isOther_) {
                std::string& o = files_.otherInfo;
                putField(o, rom_, {});
                o += ',';
                putField(o, machine_, {});
                o += ',';
                putField(o, driver_, {});
                o += ',';
                putField(o, resolutions_, "N/A");
                o += ',';
                putField(o, orientations_, "N/A");
                o += ',';
                putField(o, refresh_, "N/A");
                o += ',';
                putField(o, setType_, "Parent");
                o += ',';
                putField(o, brief_, "N/A");
                o += ',';
                putField(o, softLists_, "N/A");
                o += ',';
                putField(o, source_, "?");
                o += ',';
                putField(o, romOf_, "N/A");
                o += ',';
                putField(o, romReq, {});
                o += ',';
                putDeviceField(o, devReq, devOpen, out_.otherPatches);
                o += ',';
                putField(o, chd, {});
                o += ',';
                putField(o, category_, "Catver.ini Not Found");
                o += ',';
                putField(o, year_, "Unknown");
                o += ',';
                putField(o, manufacturer_, {});
                o += "\r\n";
                ++out_.otherCount;
            } else {
                std::string& o = files_.arcadeInfo;
                putField(o, rom_, {});
                o += ',';
                putField(o, machine_, {});
                o += ',';
                putField(o, year_, "Unknown");
                o += ',';
                putField(o, driver_, {});
                o += ',';
                putField(o, palette_, "Good");
                o += ',';
                putField(o, sound_, "Good");
                o += ',';
                putField(o, graphics_, "Good");
                o += ',';
                putField(o, control_, "N/A");
                o += ',';
                putField(o, manufacturer_, {});
                o += ',';
                putField(o, images_, "N/A");
                o += ',';
                putField(o, resolutions_, "N/A");
                o += ',';
                putField(o, orientations_, "N/A");
                o += ',';
                putField(o, refresh_, "N/A");
                o += ',';
                putField(o, setType_, "Parent");
                o += ',';
                putField(o, source_, "?");
                o += ',';
                putField(o, romOf_, "N/A");
                o += ',';
                putField(o, romReq, {});
                o += ',';
                putDeviceField(o, devReq, devOpen, out_.arcadePatches);
                o += ',';
                putField(o, chd, {});
                o += ',';
                putField(o, category_, "Catver.ini Not Found");
                o += "\r\n";
                ++out_.arcadeCount;
            }
            if (!crc_.empty()) {
                std::string& o = files_.crcInfo;
                putField(o, rom_, {});
                o += ',';
                putField(o, machine_, {});
                o += ',';
                putField(o, crc_, {});
                o += "\r\n";
            }
            if (!biosPending_.empty()) out_.biosSets.push_back({"BIOS", rom_, biosPending_.substr(2)});
        }
        biosPending_.clear();
        clearRecord();
    }

    const char* data_;
    const char* end_;
    const char* current_ = nullptr;  // start of the line being read
    long lines_ = 0;                 // line ends read so far
    char sep_;
    int step_ = 0;
    const CatverCategories* catver_;
    const std::unordered_set<std::string>& others_;

    // Devices with ROMs met in this piece; references to devices not met here
    // stay pending until every piece is read.
    std::unordered_set<sv> devicesWithROMs_;
    std::vector<sv> pendingRefs_;
    size_t refsBegin_ = 0;
    std::deque<std::string> owned_;
    Piece out_;
    Files& files_;

    // The machine being read.
    std::string rom_, machine_, year_, driver_, palette_, sound_, graphics_, control_, manufacturer_, images_,
        resolutions_, orientations_, refresh_, setType_, source_, romOf_, category_, brief_, softLists_, crc_,
        rotate_, biosPending_;
    bool romRequired_ = false, deviceROMs_ = false, chd_ = false;
    bool isBios_ = false, isOther_ = false;
    bool hasDisplay_ = false, displaySeen_ = false, controlSeen_ = false, instanceSeen_ = false, softSeen_ = false;

    std::string scratch_, scratch2_;
};

}  // namespace

CatverCategories CatverCategories::fromBytes(QByteArrayView ini)
{
    CatverCategories result;
    bool inSection = false;
    bool seenSection = false;
    auto trim = [](sv s) {
        while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
        while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
        return s;
    };
    bool first = true;
    core::ForEachLine(ini, [&](QByteArrayView raw) {
        sv line = trim(sv(raw.data(), size_t(raw.size())));
        if (first && line.substr(0, 3) == "\xEF\xBB\xBF") line = trim(line.substr(3));
        first = false;
        if (!line.empty() && line.front() == '[') {
            // Only the first [Category] section counts.
            size_t close = line.find(']');
            if (close == sv::npos) close = line.size();
            const bool isCategory = lowerCopy(trim(line.substr(1, close - 1))) == "category";
            inSection = isCategory && !seenSection;
            if (isCategory) seenSection = true;
            return;
        }
        if (!inSection) return;
        const size_t eq = line.find('=');
        if (eq == sv::npos || eq == 0) return;
        // A record line cannot hold a double quote, so none is kept.
        std::string value(trim(line.substr(eq + 1)));
        value.erase(std::remove(value.begin(), value.end(), '"'), value.end());
        result.map_.try_emplace(lowerCopy(trim(line.substr(0, eq))), std::move(value));
    });
    return result;
}

const std::string* CatverCategories::find(QByteArrayView shortName) const
{
    const auto it = map_.find(lowerCopy(sv(shortName.data(), size_t(shortName.size()))));
    return it == map_.end() ? nullptr : &it->second;
}

std::vector<std::string> ReadOtherNames(QByteArrayView otherTxt)
{
    std::vector<std::string> names;
    core::ForEachLine(otherTxt, [&](QByteArrayView raw) {
        const sv line(raw.data(), size_t(raw.size()));
        if (line.empty() || line.find('[') != sv::npos || line.find('#') != sv::npos) return;
        names.emplace_back(line);
    });
    return names;
}

namespace {

// True when the line [ls, le) is the first line of a machine that is not a
// device, with no tab after its indent: reading it starts from an empty record.
bool startsFreshMachine(const char* ls, const char* le)
{
    if (le > ls && le[-1] == '\r') --le;
    while (ls < le && *ls == '\t') ++ls;
    if (le - ls < 9 || std::memcmp(ls, "<machine ", 9) != 0) return false;
    if (memchr(ls, '\t', size_t(le - ls))) return false;
    return !findIn(ls, le, R"(isdevice="yes")");
}

// True when the line [ls, le) ends a machine.
bool endsMachine(const char* ls, const char* le)
{
    while (ls < le && *ls == '\t') ++ls;
    return le - ls >= 6 && std::memcmp(ls, "</mach", 6) == 0;
}

}  // namespace

struct ListingBuilder::Impl {
    Impl(const std::vector<std::string>& otherNames, const CatverCategories* catver, const ListingHooks& hooks,
         const ListingBuildOptions& options)
        : catver(catver), hooks(hooks), pieceBytes(std::max<qsizetype>(options.pieceBytes, 1))
    {
        others.insert(otherNames.begin(), otherNames.end());
        threads = options.threads > 0 ? options.threads : int(std::max(1u, std::thread::hardware_concurrency()));
        pending.reserve(pieceBytes + (qsizetype(1) << 16));
    }

    ~Impl()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        workReady.notify_all();
        for (std::thread& t : workers) t.join();
    }

    // --- Cutting the listing into pieces ---

    void take(qsizetype from)
    {
        const char* fresh = pending.constData() + from;
        const qsizetype n = pending.size() - from;
        total += n;
        tail.append(fresh + std::max<qsizetype>(0, n - 256), size_t(std::min<qsizetype>(n, 256)));
        if (tail.size() > 512) tail.erase(0, tail.size() - 256);
        if (!sepKnown) {
            // Files with no LF at all but CRs use the lone CR as their line end:
            // until an LF is seen nothing is cut, and finish() decides.
            if (!memchr(fresh, '\n', size_t(n))) return;
            sepKnown = true;
        }
        if (pending.size() >= pieceBytes) cut();
    }

    // Cuts the pending bytes before the last line that starts a fresh machine
    // right after a line that ends one; the piece before goes to be read.
    void cut()
    {
        const char* b = pending.constData();
        const char* lastSep = static_cast<const char*>(memrchr(b, sep, size_t(pending.size())));
        if (!lastSep) return;
        qsizetype at = 0;
        const char* le = lastSep;
        while (true) {
            const char* prevSep = static_cast<const char*>(memrchr(b, sep, size_t(le - b)));
            if (!prevSep) break;
            const char* ls = prevSep + 1;
            if (ls - b < searched) break;
            if (startsFreshMachine(ls, le)) {
                const char* prevStart = static_cast<const char*>(memrchr(b, sep, size_t(prevSep - b)));
                if (endsMachine(prevStart ? prevStart + 1 : b, prevSep)) {
                    at = ls - b;
                    break;
                }
            }
            le = prevSep;
        }
        searched = (lastSep + 1) - b;
        if (at == 0) return;
        QByteArray piece = std::move(pending);
        pending = spare();
        pending.append(piece.constData() + at, piece.size() - at);
        piece.truncate(at);
        searched = std::max<qsizetype>(0, searched - at);
        submit(std::move(piece));
    }

    QByteArray spare()
    {
        QByteArray b;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (!pool.empty()) {
                b = std::move(pool.back());
                pool.pop_back();
            }
        }
        b.resize(0);
        b.reserve(pieceBytes + (qsizetype(1) << 16));
        return b;
    }

    // --- Reading pieces ---

    Piece scan(QByteArrayView bytes, Files& files) const
    {
        Scanner scanner(bytes.data(), bytes.data() + bytes.size(), sep, others, catver, files);
        return scanner.run();
    }

    // The bytes [from, from + bytes.size()) of a whole listing that a thread has read.
    struct Window {
        QByteArray bytes;
        qint64 from = 0;
        bool atEnd = false;
        qint64 to() const { return from + bytes.size(); }
    };

    // What a reading thread keeps from one piece to the next.
    struct Reader {
        Window window;
        Files files;
    };

    // A piece is either bytes of its own (`bytes`) or piece `whole` of a whole
    // listing, which the thread that reads it reads itself.
    struct Job {
        QByteArray bytes;
        qint64 whole = -1;
        size_t index = 0;
    };

    void submit(QByteArray piece) { submit(Job{std::move(piece)}); }

    void submit(Job job)
    {
        if (threads == 1) {
            join(read(job, ownReader));
            ++submitted;
            ++joined;
            if (hooks.pump) hooks.pump();
            return;
        }
        if (workers.empty())
            for (int i = 0; i < threads; ++i) workers.emplace_back([this] { work(); });
        // Pieces in flight are bounded, so memory stays small when reading outruns the workers.
        while (submitted - joined >= size_t(threads) + 2) joinNext(true);
        {
            std::lock_guard<std::mutex> lock(mutex);
            job.index = submitted++;
            jobs.push_back(std::move(job));
        }
        workReady.notify_one();
        joinReady();
        if (hooks.pump) hooks.pump();
    }

    void work()
    {
        Reader reader;  // kept for this thread's next piece
        std::unique_lock<std::mutex> lock(mutex);
        while (true) {
            workReady.wait(lock, [this] { return stopping || !jobs.empty(); });
            if (stopping) return;
            Job job = std::move(jobs.front());
            jobs.pop_front();
            const bool skip = failedPiece;
            lock.unlock();
            Piece result = skip ? Piece{} : read(job, reader);
            lock.lock();
            if (!job.bytes.isNull()) pool.push_back(std::move(job.bytes));
            done.emplace(job.index, std::move(result));
            pieceDone.notify_all();
        }
    }

    Piece read(const Job& job, Reader& reader) const
    {
        if (job.whole < 0) return scan(job.bytes, reader.files);
        try {
            return scan(wholePiece(job.whole, reader.window), reader.files);
        } catch (...) {
            Piece failed;
            failed.readError = std::current_exception();
            return failed;
        }
    }

    // --- A whole listing read at any offset ---
    // Piece k is the bytes from cutAt(k * pieceBytes) to cutAt((k + 1) * pieceBytes),
    // found and read by the thread that reads the piece: no thread reads for the others.

    // A line that ends a machine is short: the line before a cut is looked for this far back.
    static constexpr qint64 kLookBack = 256;
    // How far past a piece's end a thread reads on, looking for the cut (machines are some KB).
    static constexpr qint64 kStep = qint64(1) << 16;

    void takeWhole(qint64 size, ListingBuilder::ReadAt read)
    {
        readAt = std::move(read);
        wholeSize = total = size;
        QByteArray end(qsizetype(std::min<qint64>(size, 256)), Qt::Uninitialized);
        end.resize(readAt(size - end.size(), end.data(), end.size()));
        tail.assign(end.constData(), size_t(end.size()));
        sep = wholeLineEnd();
        sepKnown = true;
        const qint64 count = (size + pieceBytes - 1) / pieceBytes;
        for (qint64 k = 0; k < count && !failure; ++k) submit(Job{QByteArray(), k});
    }

    // LF when the listing has one, else CR when it has one.
    char wholeLineEnd() const
    {
        QByteArray chunk(qsizetype(1) << 16, Qt::Uninitialized);
        bool cr = false;
        for (qint64 at = 0; at < wholeSize; at += chunk.size()) {
            const qsizetype n = readAt(at, chunk.data(), chunk.size());
            if (memchr(chunk.constData(), '\n', size_t(n))) return '\n';
            cr = cr || memchr(chunk.constData(), '\r', size_t(n));
            if (n < chunk.size()) break;
        }
        return cr ? '\r' : '\n';
    }

    // Reads more of the listing into the window, to at least `upTo` unless it ends first.
    void extend(Window& w, qint64 upTo) const
    {
        while (!w.atEnd && w.to() < upTo) {
            const qint64 at = w.to();
            const qsizetype want = qsizetype(upTo - at);
            const qsizetype had = w.bytes.size();
            w.bytes.resize(had + want);
            const qsizetype got = readAt(at, w.bytes.data() + had, want);
            w.bytes.resize(had + got);
            if (got < want) w.atEnd = true;
        }
    }

    // Where the line end at or after `p` lies in the window (read on as needed), or -1 at the end.
    qint64 lineEndFrom(Window& w, qint64 p) const
    {
        while (true) {
            if (p < w.to()) {
                const char* d = w.bytes.constData();
                const void* s = memchr(d + (p - w.from), sep, size_t(w.to() - p));
                if (s) return w.from + (static_cast<const char*>(s) - d);
                p = w.to();
            }
            if (w.atEnd) return -1;
            extend(w, w.to() + kStep);
        }
    }

    // The first line at or after `x` that starts a fresh machine right after a
    // line that ends one (found within kLookBack bytes), or the listing's end.
    // It reads nothing before x - kLookBack - 1, so every thread finds the same.
    qint64 cutAt(Window& w, qint64 x) const
    {
        if (x <= 0) return 0;
        if (x >= wholeSize) return wholeSize;
        extend(w, x);
        if (w.to() < x) return wholeSize;  // the file became shorter than it was
        qint64 p = x;
        if (w.bytes[qsizetype(p - 1 - w.from)] != sep) {
            const qint64 s = lineEndFrom(w, p);
            if (s < 0) return wholeSize;
            p = s + 1;
        }
        while (p < wholeSize) {
            const qint64 s = lineEndFrom(w, p);
            const qint64 le = s < 0 ? w.to() : s;
            const char* d = w.bytes.constData() - w.from;  // indexed by listing offsets
            if (startsFreshMachine(d + p, d + le)) {
                const qint64 lo = std::max<qint64>(0, p - 1 - kLookBack);
                const void* before = memrchr(d + lo, sep, size_t(p - 1 - lo));
                if (before || lo == 0) {
                    const char* ps = before ? static_cast<const char*>(before) + 1 : d;
                    if (endsMachine(ps, d + p - 1)) return p;
                }
            }
            if (s < 0) break;
            p = s + 1;
        }
        return wholeSize;
    }

    // Piece k of a whole listing, read into the window.
    QByteArrayView wholePiece(qint64 k, Window& w) const
    {
        const qint64 x = k * pieceBytes;
        w.bytes.resize(0);
        // Room for the piece, the bytes before it and a step or two past its end, so the window seldom grows.
        w.bytes.reserve(qsizetype(kLookBack + 1 + pieceBytes + 2 * kStep));
        w.from = std::max<qint64>(0, x - kLookBack - 1);
        w.atEnd = false;
        extend(w, x + pieceBytes + kStep);
        const qint64 from = cutAt(w, x);
        const qint64 to = cutAt(w, x + pieceBytes);
        extend(w, to);
        if (to <= from) return {};
        return QByteArrayView(w.bytes.constData() + (from - w.from), to - from);
    }

    // Joins the next piece in listing order; waits for it when `wait`. False when it is not read yet.
    bool joinNext(bool wait)
    {
        Piece piece;
        {
            std::unique_lock<std::mutex> lock(mutex);
            if (wait) pieceDone.wait(lock, [this] { return done.count(joined) != 0; });
            auto it = done.find(joined);
            if (it == done.end()) return false;
            piece = std::move(it->second);
            done.erase(it);
        }
        join(std::move(piece));
        ++joined;
        return true;
    }

    void joinReady()
    {
        while (joinNext(false)) {
        }
    }

    // --- Joining the pieces in listing order ---

    void join(Piece&& p)
    {
        if (failure) return;
        if (p.empty && !p.readError) return;
        if (p.readError) {
            failure = p.readError;
            std::lock_guard<std::mutex> lock(mutex);
            failedPiece = true;
            return;
        }
        if (p.failure != Piece::Failure::None) {
            const std::string what = p.failure == Piece::Failure::DamagedLine
                                         ? "Line " + std::to_string(linesBefore + p.failedLine) +
                                               " of listinfo.xml is damaged"
                                         : std::string("listinfo.xml ends inside a machine");
            failure = std::make_exception_ptr(ListingError(what, p.step));
            std::lock_guard<std::mutex> lock(mutex);
            failedPiece = true;
            return;
        }
        linesBefore += p.lines;
        for (const IniSet& set : p.biosSets) biosIni.set(set.section, set.key, set.value);
        for (const IniSet& set : p.softFilters) softFilter.set(set.section, set.key, set.value);
        for (std::string& name : p.devicesWithROMs) devicesWithROMs.insert(std::move(name));
        out.arcadeCount += p.arcadeCount;
        out.otherCount += p.otherCount;
        lastDescription = std::move(p.lastDescription);
        report(out.arcadeCount, shownArcade, hooks.arcadeCount);
        report(out.otherCount, shownOther, hooks.otherCount);
        // The files are put together once, at the end, when their sizes are known.
        p.biosSets.clear();
        p.softFilters.clear();
        p.devicesWithROMs.clear();
        pieces.push_back(std::move(p));
    }

    // Shows the newest count among the first and every 25th that was reached.
    static void report(int count, int& shown, const std::function<void(int)>& hook)
    {
        const int reached = count >= 25 ? count - count % 25 : (count >= 1 ? 1 : 0);
        if (reached <= shown) return;
        shown = reached;
        if (hook) hook(reached);
    }

    // A file's bytes of one piece. Devices usually follow the machines that use
    // them, so whether a machine needs device ROMs is known only at the end: its
    // record leaves the field open and it is filled in here, in a copy.
    QByteArray resolve(Piece& p, const QByteArray& bytes, const std::vector<Patch>& open, std::vector<char>& hasROMs) const
    {
        if (open.empty()) return bytes;
        if (hasROMs.size() != p.refNames.size()) {
            hasROMs.resize(p.refNames.size());
            for (size_t i = 0; i < p.refNames.size(); ++i) hasROMs[i] = devicesWithROMs.count(p.refNames[i]) != 0;
        }
        QByteArray done;
        done.reserve(bytes.size() + qsizetype(open.size()) * 3);
        qsizetype at = 0;
        for (const Patch& patch : open) {
            bool yes = false;
            for (size_t i = patch.refBegin; i < patch.refEnd && !yes; ++i) yes = hasROMs[p.refs[i]] != 0;
            done.append(bytes.constData() + at, patch.offset - at);
            done.append(yes ? "Yes" : "No");
            at = patch.offset;
        }
        done.append(bytes.constData() + at, bytes.size() - at);
        return done;
    }

    ListingBuild finish()
    {
        if (!sepKnown) sep = memchr(pending.constData(), '\r', size_t(pending.size())) ? '\r' : '\n';
        if (!pending.isEmpty()) submit(std::move(pending));
        pending = QByteArray();
        while (joined < submitted) joinNext(true);
        if (failure) std::rethrow_exception(failure);
        // The device ROMs of each piece and the two INI files are put together side by side.
        std::vector<std::array<QByteArray, 6>> bytes(pieces.size());
        auto resolvePieces = [this, &bytes](size_t first, size_t step) {
            for (size_t i = first; i < pieces.size(); i += step) {
                Piece& p = pieces[i];
                std::vector<char> hasROMs;
                hasROMs.reserve(p.refNames.size());
                std::array<QByteArray, 6>& b = bytes[i];
                b[0] = resolve(p, p.arcadeInfo, p.arcadePatches, hasROMs);
                b[1] = resolve(p, p.otherInfo, p.otherPatches, hasROMs);
                b[2] = std::move(p.crcInfo);
                b[3] = std::move(p.biosFilter);
                b[4] = std::move(p.arcadeBios);
                b[5] = std::move(p.otherBios);
                p = Piece{};
            }
        };
        const size_t helpers = size_t(std::max(1, threads));
        std::vector<std::thread> side;
        if (helpers > 1) {
            side.emplace_back([this] { out.biosIni = biosIni.bytes(false); });
            side.emplace_back([this] { out.softFilterIni = softFilter.bytes(true); });
            for (size_t h = 1; h < helpers; ++h) side.emplace_back(resolvePieces, h, helpers);
        } else {
            out.biosIni = biosIni.bytes(false);
            out.softFilterIni = softFilter.bytes(true);
        }
        resolvePieces(0, helpers);
        for (std::thread& t : side) t.join();
        ListingText* texts[] = {&out.arcadeInfo, &out.otherInfo,  &out.crcInfo,
                                &out.biosFilter, &out.arcadeBios, &out.otherBios};
        for (std::array<QByteArray, 6>& b : bytes)
            for (size_t f = 0; f < 6; ++f)
                if (!b[f].isEmpty()) texts[f]->parts.push_back(std::move(b[f]));
        pieces.clear();
        out.lastDescription = QString::fromUtf8(lastDescription.data(), qsizetype(lastDescription.size()));
        return std::move(out);
    }

    std::unordered_set<std::string> others;
    const CatverCategories* catver;
    ListingHooks hooks;
    ListingBuilder::ReadAt readAt;  // a whole listing's bytes
    qint64 wholeSize = 0;
    Reader ownReader;               // when there are no reading threads
    qsizetype pieceBytes;
    int threads = 1;

    QByteArray pending;       // bytes not yet cut into a piece
    qsizetype searched = 0;   // lines of `pending` starting before this were looked at for a cut
    bool sepKnown = false;
    char sep = '\n';
    qint64 total = 0;
    std::string tail;         // the last bytes added

    std::mutex mutex;
    std::condition_variable workReady, pieceDone;
    std::deque<Job> jobs;
    std::map<size_t, Piece> done;
    std::vector<QByteArray> pool;  // buffers of read pieces, for the next ones
    std::vector<std::thread> workers;
    size_t submitted = 0, joined = 0;
    bool stopping = false;
    bool failedPiece = false;

    ListingBuild out;  // the counts as the pieces are joined; the files at the end
    std::vector<Piece> pieces;
    long linesBefore = 0;
    std::unordered_set<std::string> devicesWithROMs;
    IniBuilder biosIni, softFilter;
    std::string lastDescription;
    int shownArcade = 0, shownOther = 0;
    std::exception_ptr failure;  // the first in listing order: a ListingError or the reader's own
};

ListingBuilder::ListingBuilder(const std::vector<std::string>& otherNames, const CatverCategories* catver,
                               const ListingHooks& hooks, const ListingBuildOptions& options)
    : d_(std::make_unique<Impl>(otherNames, catver, hooks, options))
{
}

ListingBuilder::~ListingBuilder() = default;

void ListingBuilder::add(QByteArrayView bytes)
{
    if (bytes.isEmpty()) return;
    const qsizetype from = d_->pending.size();
    d_->pending.append(bytes.data(), bytes.size());
    d_->take(from);
}

void ListingBuilder::addWhole(qint64 size, ReadAt readAt)
{
    if (size > 0) d_->takeWhole(size, std::move(readAt));
}

void ListingBuilder::poll()
{
    if (d_->threads > 1) d_->joinReady();
}

bool ListingBuilder::complete() const
{
    sv end(d_->tail);
    while (!end.empty() && (end.back() == '\n' || end.back() == '\r' || end.back() == ' ' || end.back() == '\t'))
        end.remove_suffix(1);
    return end.size() >= 7 && end.substr(end.size() - 7) == "</mame>";
}

qint64 ListingBuilder::bytesAdded() const { return d_->total; }

ListingBuild ListingBuilder::finish() { return d_->finish(); }

ListingBuild BuildFromListing(QByteArrayView listing, const std::vector<std::string>& otherNames,
                              const CatverCategories* catver, const ListingHooks& hooks,
                              const ListingBuildOptions& options)
{
    ListingBuilder builder(otherNames, catver, hooks, options);
    builder.addWhole(listing.size(), [listing](qint64 offset, char* into, qsizetype size) {
        const qsizetype n = std::clamp<qsizetype>(listing.size() - qsizetype(offset), 0, size);
        if (n > 0) std::memcpy(into, listing.data() + offset, size_t(n));
        return n;
    });
    return builder.finish();
}

QByteArray ListingText::joined() const
{
    QByteArray all;
    qsizetype size = 0;
    for (const QByteArray& part : parts) size += part.size();
    all.reserve(size);
    for (const QByteArray& part : parts) all.append(part);
    return all;
}

void CleanEntities(std::string_view in, std::string& out)
{
    out.clear();
    out.reserve(in.size());
    const size_t n = in.size();
    for (size_t i = 0; i < n;) {
        const char c = in[i];
        if (c == '"') {
            ++i;
            continue;
        }
        if (c == 'a' && in.compare(i, 4, "amp;") == 0) {
            i += 4;
            continue;
        }
        if (c == '&') {
            if (in.compare(i, 4, "&lt;") == 0 || in.compare(i, 4, "&gt;") == 0) {
                i += 4;
                continue;
            }
            if (in.compare(i, 6, "&quot;") == 0) {
                i += 6;
                continue;
            }
        }
        out += c;
        ++i;
    }
}

void ProperCase(std::string_view in, std::string& out)
{
    out.assign(in);
    bool start = true;
    for (char& c : out) {
        if (c == ' ') {
            start = true;
            continue;
        }
        c = start ? upperAscii(c) : lowerAscii(c);
        start = false;
    }
}

}  // namespace machines
