// The information page of the selected machine, the program's help text and
// MAME's documentation on the report page. They do nothing until the viewers
// are built.
#pragma once

class Program;

namespace launch {

class Viewers {
public:
    explicit Viewers(Program& prog) : prog_(prog) {}

    void Info() {}
    void GallivexHelp() {}
    void MAMECommandLines() {}
    void MAMEDefaultKeys() {}
    void MAMEBGFX() {}
    void MAMEGLSL() {}
    void MAMEHLSL() {}

private:
    Program& prog_;
};

}  // namespace launch
