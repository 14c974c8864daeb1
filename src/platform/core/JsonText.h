// Minimal JSON text output for traces and reflected fields: numbers in their shortest exact form.
#pragma once

#include <initializer_list>
#include <string>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace vl::json_text {

// JSON has no NaN or infinity: those are written as null.
void AppendNumber(std::string& out, double value);
void AppendFloat(std::string& out, float value);
void AppendFloats(std::string& out, std::initializer_list<float> values);
void AppendString(std::string& out, const std::string& text);
inline void AppendVector(std::string& out, const Vector3& v) { AppendFloats(out, {v.x, v.y, v.z}); }
inline void AppendQuaternion(std::string& out, const Quaternion& q) { AppendFloats(out, {q.x, q.y, q.z, q.w}); }

}  // namespace vl::json_text
