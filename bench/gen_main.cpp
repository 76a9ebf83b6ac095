// selvane-gen N OUT.dxf [--revision FRACTION OUT2.dxf] [--seed S] [--crlf]
//
// Writes a generated drawing of N entities, and optionally a revision of it
// in which FRACTION of the entities moved, vanished, gained a neighbour or
// changed their text.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "bench/generator/drawing_generator.h"

namespace {

int Usage() {
    // Bad arguments end with exit code 2, a file that could not be written with 1, so a script can
    // tell the two apart.
    std::fprintf(stderr,
                 "usage: selvane-gen N OUT.dxf [--revision FRACTION OUT2.dxf] [--seed S] "
                 "[--crlf]\n");
    return 2;
}

// Strict parse: the number must use up the whole text, so "12x" fails because r.ptr stops at the
// x. std::from_chars skips no leading blanks and takes no plus sign, and for an unsigned type "-5"
// fails too.
template <class T>
bool Number(std::string_view text, T& value) {
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
    using namespace selvane::gen;
    if (argc < 3) return Usage();
    DrawingRecipe recipe;
    RevisionRecipe revision;
    std::string out = argv[2];
    std::string revisionOut;
    if (!Number(argv[1], recipe.entities)) return Usage();
    for (int i = 3; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // With fewer than two arguments after it the option falls through to the usage text.
        if (arg == "--revision" && i + 2 < argc) {
            if (!Number(argv[i + 1], revision.fraction) || revision.fraction < 0 ||
                revision.fraction > 1) {
                return Usage();
            }
            revisionOut = argv[i + 2];
            i += 2;
        } else if (arg == "--seed" && i + 1 < argc) {
            if (!Number(argv[++i], recipe.seed)) return Usage();
            // The revision gets a seed of its own, one above the drawing's as in the defaults:
            // --seed 7 gives 7 and 8.
            revision.seed = recipe.seed + 1;
        } else if (arg == "--crlf") {
            recipe.crlf = true;
        } else {
            return Usage();
        }
    }
    std::string error;
    if (!WriteDrawingFile(recipe, out, &error)) {
        std::fprintf(stderr, "selvane-gen: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s: %zu entities\n", out.c_str(), recipe.entities);
    if (!revisionOut.empty()) {
        RevisionStats stats;
        // The revision is made again from the same recipe, not from the file just written, so
        // recipe must stay unchanged between the two calls.
        if (!WriteRevisionFile(recipe, revision, revisionOut, &stats, &error)) {
            std::fprintf(stderr, "selvane-gen: %s\n", error.c_str());
            return 1;
        }
        std::printf("%s: %zu entities; moved %zu, removed %zu, added %zu, retexted %zu\n",
                    revisionOut.c_str(), stats.entities, stats.moved, stats.removed, stats.added,
                    stats.retexted);
    }
    return 0;
}
