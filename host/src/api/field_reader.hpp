#pragma once
// Walks a request body field by field and gathers every fault, so that one
// answer names all offending fields at once.

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "api/json_object.hpp"
#include "core/field_faults.hpp"
#include "core/result.hpp"

namespace gavelry::api {

class FieldReader {
 public:
  explicit FieldReader(const JsonObject& body) : body_(body) {}

  // A field that must be present and not null.
  template <class Convert>
  auto required(std::string_view name, Convert convert) {
    std::optional<Value<Convert>> out;
    const JsonValue* value = take(name);
    if (value == &kAbsent) fault(name, "is required");
    else if (value && value->type == JsonValue::Type::Null) fault(name, "must not be null");
    else if (value) out = converted(name, *value, convert);
    return out;
  }

  // A field that may be left out but, when given, must not be null.
  template <class Convert>
  auto optional(std::string_view name, Convert convert) {
    std::optional<Value<Convert>> out;
    const JsonValue* value = take(name);
    if (value && value != &kAbsent) {
      if (value->type == JsonValue::Type::Null) fault(name, "must not be null");
      else out = converted(name, *value, convert);
    }
    return out;
  }

  // A field that may be left out (outer nullopt) or be null (inner nullopt).
  // The outer one is also empty after a fault.
  template <class Convert>
  auto nullable(std::string_view name, Convert convert) {
    std::optional<std::optional<Value<Convert>>> out;
    const JsonValue* value = take(name);
    if (value && value != &kAbsent) {
      if (value->type == JsonValue::Type::Null) out.emplace();
      else if (auto v = converted(name, *value, convert)) out.emplace(std::move(*v));
    }
    return out;
  }

  // A field that holds fields of its own: a fault the conversion names by
  // its own fields ("[0].category") is recorded under this field's name
  // followed by those ("listings[0].category"). It may be left out unless
  // `presence` is Required.
  enum class Presence { Optional, Required };
  template <class Convert>
  auto nested(std::string_view name, Convert convert, Presence presence = Presence::Optional) {
    std::optional<Value<Convert>> out;
    const JsonValue* value = take(name);
    if (value == &kAbsent && presence == Presence::Required) fault(name, "is required");
    if (!value || value == &kAbsent) return out;
    if (value->type == JsonValue::Type::Null) {
      fault(name, "must not be null");
      return out;
    }
    auto converted = convert(*value);
    if (converted) {
      out = std::move(*converted);
    } else if (converted.error().fields.empty()) {
      fault(name, std::move(converted.error().message));
    } else {
      for (FieldError& inner : converted.error().fields) fault(std::string(name) + inner.field, std::move(inner.message));
    }
    return out;
  }

  // Every member not asked for is a fault; then the value, or all faults
  // under `detail`.
  template <class T>
  Result<T> finish(T value, std::string_view detail) {
    std::set<std::string_view> reported;
    for (const JsonMember& member : body_.members) {
      if (!known_.contains(member.name) && reported.insert(member.name).second) {
        fault(member.name, "is not a known field");
      }
    }
    if (auto verdict = std::move(faults_).verdict(detail); !verdict) return fail(std::move(verdict.error()));
    return value;
  }

 private:
  template <class Convert>
  using Value = typename std::invoke_result_t<Convert, const JsonValue&>::value_type;

  static inline const JsonValue kAbsent{};

  // The member's value; &kAbsent when missing; nullptr after a fault.
  const JsonValue* take(std::string_view name) {
    known_.insert(name);
    const JsonValue* found = &kAbsent;
    for (const JsonMember& member : body_.members) {
      if (member.name != name) continue;
      if (found != &kAbsent) {
        fault(name, "is given more than once");
        return nullptr;
      }
      found = &member.value;
    }
    return found;
  }

  template <class Convert>
  std::optional<Value<Convert>> converted(std::string_view name, const JsonValue& value, Convert convert) {
    return faults_.take(name, convert(value));
  }

  void fault(std::string_view field, std::string message) { faults_.add(field, std::move(message)); }

  const JsonObject& body_;
  std::set<std::string_view, std::less<>> known_;
  FieldFaults faults_;
};

}  // namespace gavelry::api
