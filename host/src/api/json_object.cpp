#include "api/json_object.hpp"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

namespace gavelry::api {
namespace {

using Json = nlohmann::json;

// Nothing a request takes nests deeper than a few levels; a deeper body is
// not built as a tree at all (its members keep only their kind).
constexpr int kMaxNesting = 8;

// Collects the top level of the document; everything deeper only moves the
// depth. The parser itself checks the grammar and UTF-8.
class FlatObjectSax final : public nlohmann::json_sax<Json> {
 public:
  JsonObject object;
  bool top_is_object = false;
  int deepest = 0;  // the deepest nesting seen, the top object being 1
  std::string error;           // the parser's complaint, when there was one
  bool overflow = false;       // a number too large for a double...
  std::string overflow_field;  // ...in this member
  // The first name a nested object gives twice, as a field
  // ("listings[0].aspects.Brand"): a parser would keep one of the two
  // without a word. The top object's own are the body reader's to name.
  std::string repeated_field;

  bool null() override { return value(JsonValue::Type::Null, {}); }
  bool boolean(bool v) override { return value(JsonValue::Type::Boolean, v ? "true" : "false"); }
  bool number_integer(number_integer_t v) override { return value(JsonValue::Type::Number, std::to_string(v)); }
  bool number_unsigned(number_unsigned_t v) override { return value(JsonValue::Type::Number, std::to_string(v)); }
  bool number_float(number_float_t, const string_t& text) override { return value(JsonValue::Type::Number, text); }
  bool string(string_t& v) override { return value(JsonValue::Type::String, std::move(v)); }
  bool binary(binary_t&) override { return value(JsonValue::Type::Null, {}); }  // not produced by JSON text

  bool start_object(std::size_t) override {
    if (depth_ == 0) top_is_object = true;
    return open(JsonValue::Type::Object);
  }
  bool start_array(std::size_t) override { return open(JsonValue::Type::Array); }
  bool end_object() override { return close(); }
  bool end_array() override { return close(); }
  bool key(string_t& name) override {
    if (depth_ == 1) {
      key_ = std::move(name);
    } else if (tracked() && top_is_object) {
      Frame& object = frames_.back();
      if (!object.names.insert(name).second && repeated_field.empty()) repeated_field = path() + "." + name;
      object.key = std::move(name);
    }
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    constexpr int kNumberOverflow = 406;
    if (e.id == kNumberOverflow && top_is_object && depth_ >= 1) {
      overflow = true;
      overflow_field = key_;
    }
    error = e.what();
    // "[json.exception.parse_error.101] parse error at ...": keep the readable part.
    if (const auto end = error.find("] "); error.starts_with("[json.exception.") && end != std::string::npos) {
      error.erase(0, end + 2);
    }
    return false;
  }

 private:
  // A container below the top object, as far as it has been read.
  struct Frame {
    bool array = false;
    std::size_t elements = 0;     // an array's elements so far
    std::string key;              // an object's member being read
    std::set<std::string> names;  // an object's names so far
  };

  bool value(JsonValue::Type type, std::string text) {
    if (depth_ == 1 && top_is_object) object.members.push_back({key_, {type, std::move(text)}});
    element();
    return true;
  }
  bool open(JsonValue::Type type) {
    if (depth_ == 1 && top_is_object) object.members.push_back({key_, {type, {}}});
    element();
    ++depth_;
    deepest = std::max(deepest, depth_);
    if (tracked()) frames_.emplace_back().array = type == JsonValue::Type::Array;
    return true;
  }
  bool close() {
    if (tracked()) frames_.pop_back();
    --depth_;
    return true;
  }
  // Whether the container open deepest is followed (nested in the top
  // object, no deeper than a body is read).
  bool tracked() const { return depth_ >= 2 && depth_ <= kMaxNesting; }
  void element() {
    if (tracked() && frames_.back().array) ++frames_.back().elements;
  }
  // Where the innermost object stands in the body: "listings[0].aspects".
  std::string path() const {
    std::string out = key_;
    for (std::size_t i = 0; i + 1 < frames_.size(); ++i) {
      const Frame& frame = frames_[i];
      out += frame.array ? "[" + std::to_string(frame.elements - 1) + "]" : "." + frame.key;
    }
    return out;
  }

  int depth_ = 0;
  std::string key_;
  std::vector<Frame> frames_;
};

}  // namespace

Result<JsonObject> read_json_object(std::string_view text) {
  // JSON never holds a raw NUL byte, but the parser takes one for the end of
  // its input and would ignore whatever follows.
  if (text.find('\0') != std::string_view::npos) {
    return fail(ErrorKind::InvalidArgument, "The body is not valid JSON: it holds a NUL byte.");
  }
  FlatObjectSax sax;
  const bool parsed = Json::sax_parse(text.begin(), text.end(), &sax, nlohmann::json::input_format_t::json,
                                      /*strict=*/true, /*ignore_comments=*/false);
  if (sax.overflow) {
    return fail(ErrorKind::InvalidArgument, "The body holds a number too large to read.",
                {{sax.overflow_field, "is a number out of range"}});
  }
  if (!parsed) return fail(ErrorKind::InvalidArgument, "The body is not valid JSON: " + sax.error);
  if (!sax.top_is_object) return fail(ErrorKind::InvalidArgument, "The body must be a JSON object.");
  if (!sax.repeated_field.empty()) {
    return fail(ErrorKind::InvalidArgument, "The body gives a member twice.",
                {{sax.repeated_field, "is given more than once"}});
  }
  // The few members that nest (a lot's listings) keep their own text, read
  // again by the field that takes them, their members in the order written
  // (a listing's aspects keep theirs).
  const bool nests = std::any_of(sax.object.members.begin(), sax.object.members.end(), [](const JsonMember& m) {
    return m.value.type == JsonValue::Type::Array || m.value.type == JsonValue::Type::Object;
  });
  if (nests && sax.deepest <= kMaxNesting) {
    const auto whole = nlohmann::ordered_json::parse(text, nullptr, false);
    for (JsonMember& member : sax.object.members) {
      if (member.value.type != JsonValue::Type::Array && member.value.type != JsonValue::Type::Object) continue;
      if (const auto found = whole.find(member.name); found != whole.end()) member.value.text = found->dump();
    }
  }
  return std::move(sax.object);
}

}  // namespace gavelry::api
