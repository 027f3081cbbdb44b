// The program's run, from its start to the end of its event loop. main() calls
// it, and so do the tests that run the whole program.
#pragma once

namespace core { class Program; }
namespace platform { class Application; }

// Starts the program (`StartUp::Main`) and, when it goes on, runs the event
// loop until its window has closed; returns the exit status once the main
// window, however the run ended, is freed with the picture reads it began.
// It runs in an Application, never a plain QApplication: a request to end
// from outside waits by the events an Application counts.
int RunProgram(platform::Application& app, core::Program& program);
