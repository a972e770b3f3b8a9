/*
 * Turns settings JSON into the domain's settings and back. Reading walks the object with one
 * ObjectReader for each nested object, all of them adding to one shared list of faults, so a
 * single answer can name the bad members of the whole document. The settings start at their
 * defaults and a member is written over them just when it is present and well formed. A request's
 * settings are then held to the domain's rules, while saved ones skip that step.
 */
#include "api/settings_json.hpp"

#include <nlohmann/json.hpp>

#include "codecs/money.hpp"
#include "domain/records.hpp"

namespace gavelry::api {

using codecs::money_json;
using codecs::read_cents;

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Reads the members of one object, recording each fault under its dotted
// name; a member it was not asked for is a fault once the object is done.
class ObjectReader {
 public:
  // Keeps references to the object and the fault list, so both must outlive the reader. The prefix
  // ends in its own dot, or is empty at the top level.
  ObjectReader(const json& object, std::string prefix, FieldFaults& faults)
      : object_(object), prefix_(std::move(prefix)), faults_(faults) {}

  void flag(const char* name, bool& out) {
    if (const json* value = take(name)) {
      // On a wrong type `out` keeps its default; the recorded fault is what makes the whole read
      // fail in the end. The other readers below work the same way.
      if (value->is_boolean()) out = value->get<bool>();
      else faults_.add(field(name), "must be true or false");
    }
  }
  void text(const char* name, std::string& out) {
    if (const json* value = take(name)) {
      if (value->is_string()) out = value->get<std::string>();
      else faults_.add(field(name), "must be text");
    }
  }
  void optional_text(const char* name, std::optional<std::string>& out) {
    if (const json* value = take(name)) {
      if (value->is_null()) out.reset();
      else if (value->is_string()) out = value->get<std::string>();
      else faults_.add(field(name), "must be text or null");
    }
  }
  void whole_number(const char* name, std::int64_t& out) {
    if (const json* value = take(name)) {
      // Goes by how the number is written: 3 passes, while 3.0 is parsed as a floating-point value
      // and refused.
      if (value->is_number_integer()) out = value->get<std::int64_t>();
      else faults_.add(field(name), "must be a whole number");
    }
  }
  // An amount of dollars with at most two decimals, or null. The number's
  // shortest text (which nlohmann writes back exactly) is read as cents.
  void optional_cents(const char* name, std::optional<std::int64_t>& out) {
    if (const json* value = take(name)) {
      if (value->is_null()) return out.reset();
      if (value->is_number()) {
        // 4.50 is parsed as a double, dumped as "4.5" and read as 450 cents. 4.505 has a third
        // decimal and falls through to the fault below, as does a value that is no number.
        if (auto cents = read_cents(value->dump())) {
          out = *cents;
          return;
        }
      }
      faults_.add(field(name), "must be an amount of dollars with at most two decimals, or null");
    }
  }
  // The object under `name`, or null when it is absent (its members take their defaults).
  const json* object(const char* name) {
    const json* value = take(name);
    // A null is not an object either, so it is a fault and does not stand for the defaults.
    if (value != nullptr && !value->is_object()) {
      faults_.add(field(name), "must be an object");
      return nullptr;
    }
    return value;
  }
  // Call it after the last read: a member that has not been asked for by then is reported as
  // unknown, even if a later line would have read it.
  void finish() {
    for (const auto& [name, value] : object_.items()) {
      if (std::find(read_.begin(), read_.end(), name) == read_.end()) faults_.add(field(name), "is not a setting");
    }
  }

  std::string field(std::string_view name) const { return prefix_ + std::string(name); }

 private:
  const json* take(const char* name) {
    // Noted before the lookup, so asking for a name is what makes it a known setting, whether or
    // not the object has it. The pointer returned leads into the parsed document and is good as
    // long as that lives.
    read_.emplace_back(name);
    const auto found = object_.find(name);
    return found == object_.end() ? nullptr : &*found;
  }

  const json& object_;
  std::string prefix_;
  FieldFaults& faults_;
  std::vector<std::string> read_;
};

void read_notifications(const json& object, domain::NotificationSettings& out, FieldFaults& faults) {
  ObjectReader in(object, "notifications.", faults);
  in.flag("newBid", out.new_bid);
  in.flag("lotEnding", out.lot_ending);
  in.flag("lotSold", out.lot_sold);
  in.flag("emailDigest", out.email_digest);
  in.finish();
}

void read_platforms(const json& object, domain::Settings& out, FieldFaults& faults) {
  ObjectReader platforms(object, "platforms.", faults);
  // When the platform is absent its block is skipped and its defaults stand.
  if (const json* whatnot = platforms.object("WHATNOT")) {
    ObjectReader in(*whatnot, "platforms.WHATNOT.", faults);
    in.optional_text("shippingProfile", out.whatnot.shipping_profile);
    in.text("hazmat", out.whatnot.hazmat);
    in.finish();
  }
  if (const json* ebay = platforms.object("EBAY")) {
    ObjectReader in(*ebay, "platforms.EBAY.", faults);
    in.optional_text("location", out.ebay.location);
    in.text("duration", out.ebay.duration);
    in.whole_number("dispatchTimeMax", out.ebay.dispatch_time_max);
    in.optional_text("shippingProfile", out.ebay.shipping_profile);
    in.optional_text("returnProfile", out.ebay.return_profile);
    in.optional_text("paymentProfile", out.ebay.payment_profile);
    in.flag("returnsAccepted", out.ebay.returns_accepted);
    in.text("returnsWithin", out.ebay.returns_within);
    in.text("returnShippingPaidBy", out.ebay.return_shipping_paid_by);
    in.optional_text("shippingService", out.ebay.shipping_service);
    in.optional_cents("shippingCost", out.ebay.shipping_cost);
    in.finish();
  }
  // The other platforms have no defaults yet: an empty object is all they take.
  for (const domain::Platform platform : domain::kPlatforms) {
    const std::string name(domain::to_string(platform));
    // These two were read above; asking again here would find members the bare reader below knows
    // nothing of.
    if (name == "WHATNOT" || name == "EBAY") continue;
    // The call to object() is needed even though nothing is read from the result: it marks the
    // platform's name as known, and without it platforms.finish() would refuse an empty object
    // there. The bare reader has asked for nothing, so its finish() faults each member it finds.
    if (const json* other = platforms.object(name.c_str())) ObjectReader(*other, "platforms." + name + ".", faults).finish();
  }
  platforms.finish();
}

// A default-built ordered_json is null, which the reader's optional_text takes back as no value.
ordered_json optional_text(const std::optional<std::string>& value) { return value ? ordered_json(*value) : ordered_json(); }

Result<domain::Settings> read_settings_object(std::string_view text, bool checked) {
  // With exceptions turned off, malformed text gives a discarded value, which the next line tests
  // together with valid JSON that is no object.
  const json body = json::parse(text, nullptr, false);
  if (body.is_discarded() || !body.is_object()) return fail(ErrorKind::InvalidArgument, "The body is not a JSON object.");
  domain::Settings settings;
  FieldFaults faults;
  ObjectReader in(body, "", faults);
  if (const json* notifications = in.object("notifications")) read_notifications(*notifications, settings.notifications, faults);
  in.optional_text("photoBaseUrl", settings.photo_base_url);
  if (const json* platforms = in.object("platforms")) read_platforms(*platforms, settings, faults);
  in.finish();
  // The domain's rules run just on settings that were read without a fault. A member that failed
  // still holds its default, and judging that would report on a value the user never sent.
  if (checked && faults.empty()) domain::check_settings(settings, faults);
  if (auto verdict = std::move(faults).verdict("The settings have invalid fields."); !verdict) {
    return fail(std::move(verdict.error()));
  }
  return settings;
}

}  // namespace

Result<domain::Settings> read_settings(std::string_view text) { return read_settings_object(text, true); }

Result<domain::Settings> read_saved_settings(const std::optional<std::string>& document) {
  if (!document) return domain::Settings{};
  // Unchecked means without the domain's rules; a wrong type or an unknown member still fails.
  // That failure is Internal, since the document came from the store and not from the request.
  auto settings = read_settings_object(*document, false);
  if (!settings) return fail(ErrorKind::Internal, "the saved settings could not be read: " + settings.error().message);
  return settings;
}

ordered_json settings_json(const domain::Settings& settings) {
  const domain::NotificationSettings& n = settings.notifications;
  const domain::EbayDefaults& ebay = settings.ebay;
  // nlohmann reads a braced list of pairs that each start with a string as an object, in the order
  // written. The names must stay those the readers above ask for: a member written here that they
  // do not know would make the saved settings unreadable.
  ordered_json out = {
      {"notifications", {{"newBid", n.new_bid}, {"lotEnding", n.lot_ending}, {"lotSold", n.lot_sold}, {"emailDigest", n.email_digest}}},
      {"photoBaseUrl", optional_text(settings.photo_base_url)},
      {"platforms",
       {{"WHATNOT", {{"shippingProfile", optional_text(settings.whatnot.shipping_profile)}, {"hazmat", settings.whatnot.hazmat}}},
        {"EBAY",
         {{"location", optional_text(ebay.location)},
          {"duration", ebay.duration},
          {"dispatchTimeMax", ebay.dispatch_time_max},
          {"shippingProfile", optional_text(ebay.shipping_profile)},
          {"returnProfile", optional_text(ebay.return_profile)},
          {"paymentProfile", optional_text(ebay.payment_profile)},
          {"returnsAccepted", ebay.returns_accepted},
          {"returnsWithin", ebay.returns_within},
          {"returnShippingPaidBy", ebay.return_shipping_paid_by},
          {"shippingService", optional_text(ebay.shipping_service)},
          {"shippingCost", ebay.shipping_cost ? money_json(*ebay.shipping_cost) : ordered_json()}}}}},
  };
  return out;
}

}  // namespace gavelry::api
