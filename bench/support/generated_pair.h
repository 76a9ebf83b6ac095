// The drawing pair the comparison benchmarks measure: a generated drawing of
// N entities and its 1 % revision, kept in the data folder under names that
// say their size, so that every benchmark run (and every benchmark) after the
// first reuses the same two files.
#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "bench/generator/drawing_generator.h"

namespace selvane::bench {

struct GeneratedPair {
    std::filesystem::path drawing;   // generated_N.dxf
    std::filesystem::path revision;  // generated_N_rev1pc.dxf: 1 % of its entities touched
};

// The pair of `entities` entities in dir, each file written when missing;
// nothing (the reason on stderr after `program`) when one cannot be written.
inline std::optional<GeneratedPair> EnsureGeneratedPair(const std::filesystem::path& dir,
                                                        std::size_t entities, const char* program) {
    const std::string stem = "generated_" + std::to_string(entities);
    GeneratedPair pair{dir / (stem + ".dxf"), dir / (stem + "_rev1pc.dxf")};
    gen::DrawingRecipe recipe;
    recipe.entities = entities;
    const gen::RevisionRecipe revision;
    for (const bool isRevision : {false, true}) {
        const std::filesystem::path& path = isRevision ? pair.revision : pair.drawing;
        std::error_code ec;
        if (std::filesystem::exists(path, ec)) continue;
        std::fprintf(stderr, "writing %s\n", path.c_str());
        std::string error;
        const bool ok =
            isRevision ? gen::WriteRevisionFile(recipe, revision, path.string(), nullptr, &error)
                       : gen::WriteDrawingFile(recipe, path.string(), &error);
        if (!ok) {
            std::fprintf(stderr, "%s: %s\n", program, error.c_str());
            return std::nullopt;
        }
    }
    return pair;
}

}  // namespace selvane::bench
