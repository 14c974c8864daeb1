// Field values of template files: JSON read into a reflected field's kind, stored into a field,
// and read back out of one as JSON for saving.
#pragma once

#include <array>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/TypeInfo.h"

namespace vl {

class Entity;

struct TemplateValue {
    FieldKind kind = FieldKind::Other;
    bool flag = false;
    int whole = 0;
    double number = 0.0;
    std::string text;                // a string, or a reference's path below the template root
    bool isNullReference = false;    // a reference written as null: cleared
    std::array<float, 4> floats{};   // vectors, quaternions, colours
    std::vector<TemplateValue> elements;  // an array's
};

// Reads `json` as a value for a field of that kind; false with `error` ("a number", ...) saying
// what was expected when it does not fit (wrong type, NaN or out of range, bad element).
bool ReadTemplateValue(const nlohmann::ordered_json& json, const FieldInfo& field, TemplateValue& out,
                       std::string& error);

// Stores a value that is not a reference (nor holds references) into its field.
void StoreValue(const TemplateValue& value, const FieldInfo& field, Component& component);

// Points a reference (or every reference of an array of them) at entities found by path below
// `root` ("" is the root itself); false with the first path that names nothing.
bool StoreReferences(const TemplateValue& value, const FieldInfo& field, Component& component, Entity& root,
                     std::string& badPath);

[[nodiscard]] bool HoldsReferences(const FieldInfo& field);

// A field's current value as a template file writes it; references as paths below `root`, or
// null when they point outside it or at nothing.
[[nodiscard]] nlohmann::ordered_json FieldJson(const FieldInfo& field, Component& component, const Entity& root);

// The path of names from `root` down to `entity` ("" for the root); false when it is not below root.
bool PathBelow(const Entity& root, const Entity& entity, std::string& path);

}  // namespace vl
