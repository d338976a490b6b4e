// regolith: the game's executable.
#include "game/Game.h"
#include "platform/app/App.h"

#include <string>
#include <vector>

// Runs the game through the engine, passing the arguments without the program name.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return engine::RunApp(args, Regolith::MakeGameSetup());
}
