#include "machines/listinfo_xml.h"

#include "core/text_lines.h"

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstring>
#include <deque>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace machines {

namespace {

using sv = std::string_view;

// Steps of the build, reported with a failure.
constexpr int kStepDevices = 40;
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
inline void putField(QByteArray& out, sv value, sv fallback)
{
    if (value.empty()) value = fallback;
    out += '"';
    if (!memchr(value.data(), '"', value.size())) {
        out.append(value.data(), qsizetype(value.size()));
    } else {
        for (char c : value)
            if (c != '"') out += c;
    }
    out += '"';
}

inline void append(QByteArray& out, sv s) { out.append(s.data(), qsizetype(s.size())); }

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

class Scanner {
public:
    // Where a record's DeviceROMsRequired goes, and the device names it references.
    struct Patch {
        qsizetype offset;
        size_t refBegin, refEnd;
    };
    Scanner(QByteArrayView listing, const std::vector<std::string>& otherNames, const CatverCategories* catver,
            const ListingHooks& hooks)
        : data_(listing.data()), end_(listing.data() + listing.size()), catver_(catver), hooks_(hooks)
    {
        // Files with no LF at all but CRs use the lone CR as their line end.
        sep_ = '\n';
        if (!memchr(data_, '\n', size_t(end_ - data_)) && memchr(data_, '\r', size_t(end_ - data_))) sep_ = '\r';
        for (const std::string& name : otherNames) others_.insert(name);
    }

    ListingBuild run()
    {
        try {
            step_ = kStepMachines;
            readMachines();
            step_ = kStepDevices;
            resolveDeviceROMs(out_.arcadeInfo, arcadePatches_);
            resolveDeviceROMs(out_.otherInfo, otherPatches_);
        } catch (const DamagedLine& d) {
            throw ListingError("Line " + std::to_string(lineNumberAt(d.at)) + " of listinfo.xml is damaged",
                               step_);
        } catch (const UnexpectedEnd&) {
            throw ListingError("listinfo.xml ends inside a machine", step_);
        }
        out_.biosIni = biosIni_.bytes(false);
        out_.softFilterIni = softFilter_.bytes(true);
        out_.lastDescription = QString::fromUtf8(machine_.data(), qsizetype(machine_.size()));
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

    // Line number of a position; a position inside a copied line counts as the line being read.
    long lineNumberAt(const char* at) const
    {
        if (at < data_ || at > end_) at = current_;
        return long(std::count(data_, at, sep_)) + 1;
    }

    void pump()
    {
        if (hooks_.pump) hooks_.pump();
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
        return after;
    }

    // A view that outlives the line: lines read without their tabs are copies.
    sv stable(sv value, bool raw)
    {
        if (raw) return value;
        owned_.emplace_back(value);
        return owned_.back();
    }

    // Devices usually follow the machines that use them, so whether a machine
    // needs device ROMs is known only at the end: its record leaves the field
    // open and it is filled in here, in one copy of the file's bytes.
    void resolveDeviceROMs(QByteArray& out, const std::vector<Patch>& patches)
    {
        if (patches.empty()) return;
        QByteArray done;
        done.reserve(out.size() + qsizetype(patches.size()) * 3);
        qsizetype from = 0;
        for (const Patch& patch : patches) {
            bool yes = false;
            for (size_t i = patch.refBegin; i < patch.refEnd && !yes; ++i)
                yes = devicesWithROMs_.count(pendingRefs_[i]) != 0;
            done.append(out.constData() + from, patch.offset - from);
            done.append(yes ? "Yes" : "No");
            from = patch.offset;
        }
        done.append(out.constData() + from, out.size() - from);
        out = std::move(done);
    }

    // Moves past the line that holds "</mach", starting with the line at `p`.
    const char* skipMachine(const char* p) const
    {
        const char* close = findIn(p, end_, "</mach");
        if (!close) throw UnexpectedEnd{};
        return nextLineFrom(close);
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
        unsigned lines = 0;
        while (p < end_) {
            const char* ls = p;
            current_ = ls;
            const char* le = lineEndFrom(p);
            p = le < end_ ? le + 1 : end_;
            if ((++lines & 4095) == 0) pump();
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
        QByteArray& out = isOther_ ? out_.otherBios : out_.arcadeBios;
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
        if (!filter.empty()) softFilter_.set(rom_, name, filter);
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
        out_.biosFilter += "Hide ";
        append(out_.biosFilter, trimBlanks(joined));
        out_.biosFilter += " Machines: ";
        ProperCase(rom_, scratch2_);
        append(out_.biosFilter, scratch2_);
        out_.biosFilter += "\r\n";
    }

    void putDeviceField(QByteArray& o, sv value, bool open, std::vector<Patch>& patches)
    {
        if (!open) {
            putField(o, value, {});
            return;
        }
        o += '"';
        patches.push_back({o.size(), refsBegin_, pendingRefs_.size()});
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
                QByteArray& o = out_.otherInfo;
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
                putDeviceField(o, devReq, devOpen, otherPatches_);
                o += ',';
                putField(o, chd, {});
                o += ',';
                putField(o, category_, "Catver.ini Not Found");
                o += ',';
                putField(o, year_, "Unknown");
                o += ',';
                putField(o, manufacturer_, {});
                o += "\r\n";
                const int n = ++out_.otherCount;
                if ((n == 1 || n % 25 == 0) && hooks_.otherCount) hooks_.otherCount(n);
            } else {
                QByteArray& o = out_.arcadeInfo;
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
                putDeviceField(o, devReq, devOpen, arcadePatches_);
                o += ',';
                putField(o, chd, {});
                o += ',';
                putField(o, category_, "Catver.ini Not Found");
                o += "\r\n";
                const int n = ++out_.arcadeCount;
                if ((n == 1 || n % 25 == 0) && hooks_.arcadeCount) hooks_.arcadeCount(n);
            }
            if (!crc_.empty()) {
                QByteArray& o = out_.crcInfo;
                putField(o, rom_, {});
                o += ',';
                putField(o, machine_, {});
                o += ',';
                putField(o, crc_, {});
                o += "\r\n";
            }
            if (!biosPending_.empty()) biosIni_.set("BIOS", rom_, sv(biosPending_).substr(2));
        }
        biosPending_.clear();
        clearRecord();
    }

    const char* data_;
    const char* end_;
    const char* current_ = nullptr;  // start of the line being read
    char sep_ = '\n';
    int step_ = 0;
    const CatverCategories* catver_;
    const ListingHooks& hooks_;

    std::unordered_set<sv> devicesWithROMs_;
    std::vector<sv> pendingRefs_;
    size_t refsBegin_ = 0;
    std::vector<Patch> arcadePatches_, otherPatches_;
    std::deque<std::string> owned_;
    std::unordered_set<std::string> others_;
    ListingBuild out_;
    IniBuilder biosIni_;
    IniBuilder softFilter_;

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

ListingBuild BuildFromListing(QByteArrayView listing, const std::vector<std::string>& otherNames,
                              const CatverCategories* catver, const ListingHooks& hooks)
{
    if (listing.isEmpty()) return {};
    Scanner scanner(listing, otherNames, catver, hooks);
    return scanner.run();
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
