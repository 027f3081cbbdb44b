/*
 * The operation list expands into kOps in the order of the enum, so an Op's underlying value
 * indexes its name and its machine title.
 */
#include "core/operations.h"

namespace core {

namespace {

// An operation that does not act on the selected machine.
constexpr const char* kNotOnMachine = nullptr;

struct OpInfo {
    const char* name;
    const char* machineTitle;
};

constexpr OpInfo kOps[] = {
#define GALLIVEX_OP_INFO(name, title) {#name, title},
    GALLIVEX_OPERATIONS(GALLIVEX_OP_INFO)
#undef GALLIVEX_OP_INFO
};

const OpInfo* infoOf(Op op)
{
    const auto i = size_t(op);
    // A value past the table gives null, which the callers turn into "?" or nothing.
    return i < std::size(kOps) ? &kOps[i] : nullptr;
}

}  // namespace

const char* OpName(Op op)
{
    const OpInfo* info = infoOf(op);
    return info ? info->name : "?";
}

std::optional<QString> MachineCommandTitle(Op op)
{
    const OpInfo* info = infoOf(op);
    if (!info || !info->machineTitle) return std::nullopt;
    return QString::fromLatin1(info->machineTitle);
}

}  // namespace core
