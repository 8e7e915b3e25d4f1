/*
 * Loads recipe files by bare name and finds entries in their lists; a found entry is a reference
 * into the caller's list, which must outlive it.
 */
#pragma once
// The shipped recipes in content/art, looked up by entry name.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "Recipe.h"

inline artgen::RecipeFile loadShipped(const std::string& file) {
    return artgen::loadRecipe(std::string(TORMEVIK_ART_RECIPES) + "/" + file);
}

template <typename Entry>
const Entry& entryNamed(const std::vector<Entry>& entries, std::string_view name) {
    for (const Entry& e : entries) {
        if (e.name == name) return e;
    }
    // The failure is recorded but the test runs on, so it still needs an entry to read.
    ADD_FAILURE() << "no entry named " << name;
    static const Entry none{};
    return none;
}
