// Keeps the floors of src/: reads the floor order from src/floors.txt and the
// `#include "..."` lines of every .h and .cpp under src/, and fails, naming the
// file and line, on an include from a lower floor to a higher one, on a folder
// the order does not name, and on a cycle of includes between files (a header
// and its .cpp count as one file: a.cpp including b.h while b.cpp includes a.h
// is a cycle too). Folders cannot form a cycle while no include goes up.
//
// Usage: check_floors <src folder>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Include {
    std::string from;  // path under src/, e.g. "machines/machine_lists.h"
    int line = 0;
    std::string to;    // resolved path under src/
};

std::string folderOf(const std::string& path)
{
    const auto slash = path.find('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

// "machines/machine_lists.h" and "machines/machine_lists.cpp" are one file.
std::string unitOf(const std::string& path) { return fs::path(path).replace_extension().generic_string(); }

std::vector<std::string> readFloors(const fs::path& file)
{
    std::ifstream in(file);
    std::vector<std::string> floors;
    for (std::string line; std::getline(in, line);) {
        line.erase(0, line.find_first_not_of(" \t\r"));
        line.erase(line.find_last_not_of(" \t\r") + 1);
        if (!line.empty() && line[0] != '#') floors.push_back(line);
    }
    return floors;
}

// One cycle through `start` inside its strongly connected set, as the includes that make it.
std::vector<const Include*> cycleThrough(const std::string& start, const std::set<std::string>& members,
                                         const std::map<std::string, std::vector<const Include*>>& edges)
{
    std::map<std::string, const Include*> reachedBy;
    std::vector<std::string> queue{start};
    for (size_t i = 0; i < queue.size(); ++i) {
        const auto it = edges.find(queue[i]);
        if (it == edges.end()) continue;
        for (const Include* inc : it->second) {
            const std::string next = unitOf(inc->to);
            if (!members.count(next) || reachedBy.count(next)) continue;
            reachedBy[next] = inc;
            if (next == start) {
                std::vector<const Include*> cycle;
                for (std::string at = start;;) {
                    const Include* step = reachedBy.at(at);
                    cycle.insert(cycle.begin(), step);
                    at = unitOf(step->from);
                    if (at == start) return cycle;
                }
            }
            queue.push_back(next);
        }
    }
    return {};
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::cerr << "usage: check_floors <src folder>\n";
        return 2;
    }
    const fs::path src = argv[1];
    const std::vector<std::string> floors = readFloors(src / "floors.txt");
    if (floors.empty()) {
        std::cerr << (src / "floors.txt").string() << ": no floors\n";
        return 2;
    }
    std::map<std::string, int> floorOf;
    for (size_t i = 0; i < floors.size(); ++i) floorOf[floors[i]] = int(i);

    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp"))
            files.push_back(entry.path().lexically_relative(src).generic_string());
    }
    std::sort(files.begin(), files.end());
    const std::set<std::string> known(files.begin(), files.end());

    int faults = 0;
    std::vector<Include> includes;
    const std::regex quoted(R"(^\s*#\s*include\s*"([^"]+)\")");
    for (const std::string& file : files) {
        if (!floorOf.count(folderOf(file))) {
            std::cout << "src/" << file << ": folder " << folderOf(file)
                      << " has no floor in src/floors.txt\n";
            ++faults;
            continue;
        }
        std::ifstream in(src / file);
        int number = 0;
        for (std::string line; std::getline(in, line);) {
            ++number;
            std::smatch m;
            if (!std::regex_search(line, m, quoted)) continue;
            // As the compiler looks: beside the file first, then from src/.
            std::string to = (fs::path(file).parent_path() / m[1].str()).lexically_normal().generic_string();
            if (!known.count(to)) to = fs::path(m[1].str()).lexically_normal().generic_string();
            if (!known.count(to)) continue;  // not ours (a generated or system header)
            includes.push_back({file, number, to});
        }
    }

    for (const Include& inc : includes) {
        const std::string from = folderOf(inc.from), to = folderOf(inc.to);
        if (!floorOf.count(to) || floorOf.at(to) <= floorOf.at(from)) continue;
        std::cout << "src/" << inc.from << ":" << inc.line << ": includes " << inc.to << ", but " << from
                  << " (floor " << floorOf.at(from) + 1 << ") is below " << to << " (floor "
                  << floorOf.at(to) + 1 << ") in src/floors.txt: an include may only go down\n";
        ++faults;
    }

    // Cycles between files: Tarjan's strongly connected sets over the units.
    std::map<std::string, std::vector<const Include*>> edges;
    std::set<std::string> units;
    for (const std::string& file : files) units.insert(unitOf(file));
    for (const Include& inc : includes)
        if (unitOf(inc.from) != unitOf(inc.to)) edges[unitOf(inc.from)].push_back(&inc);
    std::map<std::string, int> index, low;
    std::vector<std::string> stack;
    std::set<std::string> onStack;
    int counter = 0;
    std::vector<std::set<std::string>> cycles;
    auto connect = [&](auto& self, const std::string& v) -> void {
        index[v] = low[v] = counter++;
        stack.push_back(v);
        onStack.insert(v);
        for (const Include* inc : edges[v]) {
            const std::string w = unitOf(inc->to);
            if (!index.count(w)) {
                self(self, w);
                low[v] = std::min(low[v], low[w]);
            } else if (onStack.count(w)) {
                low[v] = std::min(low[v], index[w]);
            }
        }
        if (low[v] != index[v]) return;
        std::set<std::string> members;
        std::string w;
        do {
            w = stack.back();
            stack.pop_back();
            onStack.erase(w);
            members.insert(w);
        } while (w != v);
        if (members.size() > 1) cycles.push_back(members);
    };
    for (const std::string& u : units)
        if (!index.count(u)) connect(connect, u);
    for (const auto& members : cycles) {
        std::cout << "a cycle of includes between " << members.size() << " files:";
        for (const std::string& m : members) std::cout << " " << m;
        std::cout << "\n  for example:\n";
        for (const Include* inc : cycleThrough(*members.begin(), members, edges))
            std::cout << "  src/" << inc->from << ":" << inc->line << ": includes " << inc->to << "\n";
        ++faults;
    }

    if (faults) {
        std::cout << faults << " fault(s) in the floors of src/\n";
        return 1;
    }
    std::cout << "The floors hold: " << files.size() << " files, " << includes.size()
              << " includes of our own, none up a floor, no cycle.\n";
    return 0;
}
