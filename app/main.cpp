#include "app/AppOptions.h"

int main(int argc, char** argv) {
    wc::AppOptions options;
    if (auto stop = wc::ParseCommandLine(argc, argv, options)) return *stop;
    return wc::RunGame(options);
}
