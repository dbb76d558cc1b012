/*
 * Turns request bodies, live openings, join codes and headers into checked values, or refuses them
 * with a line that usually names the field and what is allowed. The body readers go the same way:
 * ReadObject checks size, JSON and field names, TextField takes out a text, and a further reader
 * checks its value. The first failure ends the reading, and its line is passed on in a Reading of
 * the caller's type. No state is kept between calls. Text from outside is repeated in refusals
 * through Echoed.
 */
#include "class/request_readers.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include <nlohmann/json.hpp>

#include "class/class_codes.h"
#include "common/job_set_settings.h"

namespace ct::classroom {

namespace {

using json = nlohmann::json;

template <class T>
Reading<T> Refuse(std::string line) {
  return Reading<T>::Refused(std::move(line));
}

std::string Joined(const std::vector<std::string_view>& names) {
  std::string joined;
  for (const std::string_view name : names)
    joined.append(joined.empty() ? "" : ", ").append(name);
  return joined;
}

// Above the last code point, 0x10FFFF, so no decoded character can equal it.
constexpr char32_t kBroken = 0xFFFFFFFF;

// The next code point of the UTF-8 at `at`, and where the one after it starts; kBroken for a
// byte that starts no valid sequence (overlong, a surrogate, past U+10FFFF, cut short), which
// is then taken alone. nlohmann's parser has checked the strings it gives; a request's
// address has not been checked.
char32_t NextCodePoint(std::string_view text, std::size_t& at) {
  // Plain char may be signed; without the cast, bytes from 0x80 up could compare as negative
  // numbers.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char first = byte(at);
  std::size_t length = 0;
  // The range the second byte must lie in. It is narrowed below for four first bytes: E0 and F0 to
  // shut out overlong forms, ED the surrogates, F4 what is past U+10FFFF. C0 and C1 could start
  // only overlong forms, so two-byte sequences begin at C2.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (first < 0x80) {
    ++at;
    return first;
  } else if (first >= 0xC2 && first <= 0xDF) {
    length = 2;
  } else if (first >= 0xE0 && first <= 0xEF) {
    length = 3;
    if (first == 0xE0) low = 0xA0;
    if (first == 0xED) high = 0x9F;
  } else if (first >= 0xF0 && first <= 0xF4) {
    length = 4;
    if (first == 0xF0) low = 0x90;
    if (first == 0xF4) high = 0x8F;
  } else {
    ++at;
    return kBroken;
  }
  // The length is tested first, so no byte past the end is read. Moving on by a single byte lets
  // the bytes after a bad one be judged anew: E0 80 80 comes out as three kBroken.
  if (at + length > text.size() || byte(at + 1) < low || byte(at + 1) > high) {
    ++at;
    return kBroken;
  }
  // The mask keeps the first byte's share of the bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4.
  // For E2 82 AC, point goes from 0x2 to 0x82 to 0x20AC.
  char32_t point = first & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if (i > 1 && (byte(at + i) < 0x80 || byte(at + i) > 0xBF)) {
      ++at;
      return kBroken;
    }
    point = point << 6 | (byte(at + i) & 0x3F);
  }
  at += length;
  return point;
}

// Control characters, and the marks that reorder or hide text, which a nickname on the
// projector must not carry.
bool Unshowable(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 ||
         (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2060 && c <= 0x2069) || c == 0xFEFF;
}

// The body as an object whose fields are all among `fields`, or the line that refuses it.
Reading<json> ReadObject(std::string_view body, std::string_view what,
                         const std::vector<std::string_view>& fields) {
  const std::string allowed = "a JSON object of " + std::string(what);
  // Tested before parsing, so an oversized body costs no parse.
  if (body.size() > kBodyLimit) {
    return Refuse<json>("request: has " + std::to_string(body.size()) +
                        " bytes; allowed: at most " + std::to_string(kBodyLimit));
  }
  json value = json::parse(body.begin(), body.end(), nullptr, false);
  if (value.is_discarded()) return Refuse<json>("request: is not JSON text; allowed: " + allowed);
  if (!value.is_object()) return Refuse<json>("request: is not a JSON object; allowed: " + allowed);
  // Only names are checked here: {} passes, and the caller decides which fields must be there.
  for (const auto& item : value.items()) {
    if (std::find(fields.begin(), fields.end(), item.key()) == fields.end()) {
      return Refuse<json>(setting_text::Refusal(
          "request", Echoed(item.key()), "is not a field of " + std::string(what), Joined(fields)));
    }
  }
  return Reading<json>::Of(std::move(value));
}

// A field that must be a text where it is given: none where it is missing.
Reading<std::optional<std::string>> TextField(const json& object, std::string_view field,
                                              std::string_view allowed) {
  const auto found = object.find(field);
  if (found == object.end()) return Reading<std::optional<std::string>>::Of(std::nullopt);
  // JSON null is refused here too; only an absent field reads as none.
  if (!found->is_string()) {
    return Refuse<std::optional<std::string>>(std::string(field) +
                                              ": is not a text; allowed: " + std::string(allowed));
  }
  return Reading<std::optional<std::string>>::Of(found->get<std::string>());
}

// The settings an object gives, each a text of a field the activity lets the page choose,
// with the activity's fixed settings and the group's standard ones beneath them, read through
// the model's schema.
Reading<SettingTexts> ReadGroupSettings(const json& given, const Activity& activity,
                                        const ActivityGroup& group, std::string_view who) {
  if (!given.is_object()) {
    return Refuse<SettingTexts>(std::string(who) + ": is not a JSON object; allowed: " +
                                "texts of " + Joined(activity.pageFields));
  }
  // Later writes win: the group's texts replace the fixed ones, and the page's replace both. A
  // fixed setting stays out of the page's reach as long as its field is not in pageFields.
  SettingTexts texts = activity.fixed;
  for (const auto& [field, text] : group.settings)
    texts[field] = text;
  for (const auto& item : given.items()) {
    const auto& fields = activity.pageFields;
    if (std::find(fields.begin(), fields.end(), item.key()) == fields.end()) {
      return Refuse<SettingTexts>(setting_text::Refusal(std::string(who), Echoed(item.key()),
                                                        "is not a setting of this activity's page",
                                                        Joined(fields)));
    }
    if (!item.value().is_string())
      return Refuse<SettingTexts>(item.key() + ": is not a text; allowed: the setting's value");
    texts[item.key()] = item.value().get<std::string>();
  }
  auto read = activity.model->ReadSettings(texts);
  if (!read.ok()) return read;
  // The program page shows a setting as its window's radio items: a value the schema takes
  // but the window does not offer could not be run there.
  for (const auto& item : given.items()) {
    // The first loop has refused every value that is not a text, so this get finds a string.
    const std::string text = item.value().get<std::string>();
    const std::vector<std::string> offered = activity.model->NamedValues(item.key());
    // An empty list means the model names no values for the field, and the schema's word stands.
    // Otherwise the text must equal an offered one exactly as given; it is not trimmed or
    // normalized here.
    if (!offered.empty() && std::find(offered.begin(), offered.end(), text) == offered.end()) {
      std::string allowed;
      // Three values read as "1, 2 or 3", two as "1 or 2".
      for (std::size_t i = 0; i < offered.size(); ++i)
        allowed += (i == 0 ? "" : i + 1 == offered.size() ? " or " : ", ") + offered[i];
      return Refuse<SettingTexts>(setting_text::Refusal(
          item.key(), Echoed(text), "is not one the program's window offers", allowed));
    }
  }
  return read;
}

// Counts code points, not bytes, so a two-byte letter counts once. A text that is empty once
// trimmed passes as an empty nickname. An unshowable character is refused before the length is
// judged.
Reading<std::string> ReadNickname(const std::string& text) {
  const std::string_view trimmed = Trimmed(text);
  const std::string allowed = "up to " + std::to_string(kNicknameMost) +
                              " characters, none of them a control character, or none at all";
  std::size_t count = 0;
  for (std::size_t at = 0; at < trimmed.size();) {
    if (Unshowable(NextCodePoint(trimmed, at)))
      return Refuse<std::string>(
          setting_text::Refusal("nickname", Echoed(trimmed), "is not allowed", allowed));
    ++count;
  }
  if (count > kNicknameMost)
    return Refuse<std::string>(
        setting_text::Refusal("nickname", Echoed(trimmed), "is too long", allowed));
  return Reading<std::string>::Of(std::string(trimmed));
}

// activity.prediction must not be null; both callers test it first. A missing text is refused
// here, so ReadPrediction requires the field, while ReadSubmission calls this only when the field
// is there.
Reading<double> ReadPredictionText(const std::optional<std::string>& text,
                                   const Activity& activity) {
  if (!text)
    return Refuse<double>("prediction: is missing; allowed: " + activity.prediction->Allowed());
  return ReadValue(*activity.prediction, Trimmed(*text), Naming::Fields);
}

}  // namespace

// Makes text fit to repeat in a refusal: at most 40 code points, with each broken byte or
// unshowable character as one '?'. The others are copied as their own bytes, so what is shown is
// valid UTF-8. Of 41 characters, 40 are shown and then "...".
std::string Echoed(std::string_view text) {
  constexpr std::size_t kMost = 40;
  std::string shown;
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t start = at;
    const char32_t c = NextCodePoint(text, at);
    if (++count > kMost) {
      shown += "...";
      break;
    }
    if (c == kBroken || Unshowable(c)) {
      shown += '?';
    } else {
      shown.append(text.substr(start, at - start));
    }
  }
  return shown;
}

// Reads the activity first, since the number of groups and the settings the page may choose depend
// on it. Only the activity is required: absent groups take their standard settings, and absent
// days leave keepDays at the struct's default.
Reading<StartRequest> ReadStart(std::string_view body) {
  auto object = ReadObject(body, "a class's start", {"activity", "groups", "days"});
  if (!object.ok()) return Refuse<StartRequest>(object.refusal());
  const json& request = object.value();

  std::vector<std::string_view> ids;
  for (const Activity& activity : Activities())
    ids.push_back(activity.id);
  auto id = TextField(request, "activity", Joined(ids));
  if (!id.ok()) return Refuse<StartRequest>(id.refusal());
  if (!id.value()) return Refuse<StartRequest>("activity: is missing; allowed: " + Joined(ids));
  StartRequest start;
  start.activity = FindActivity(*id.value());
  if (start.activity == nullptr) {
    return Refuse<StartRequest>(
        setting_text::Refusal("activity", Echoed(*id.value()), "is not allowed", Joined(ids)));
  }
  const Activity& activity = *start.activity;

  const std::size_t groups = activity.groups.size();
  const auto given = request.find("groups");
  // When given, the list must match the activity's groups one for one, because entry g is read for
  // group g. An empty object in a place keeps that group's standard settings.
  if (given != request.end() && (!given->is_array() || given->size() != groups)) {
    return Refuse<StartRequest>("groups: is not a list of " + std::to_string(groups) +
                                "; allowed: one object of settings for each group of the "
                                "activity, " +
                                std::to_string(groups) + " in all");
  }
  for (std::size_t g = 0; g < groups; ++g) {
    const json settings = given == request.end() ? json::object() : (*given)[g];
    auto read = ReadGroupSettings(settings, activity, activity.groups[g], "groups");
    if (!read.ok()) return Refuse<StartRequest>(read.refusal());
    start.groups.push_back(std::move(read.value()));
  }

  auto days = TextField(request, "days", kKeepDaysSetting.Allowed());
  if (!days.ok()) return Refuse<StartRequest>(days.refusal());
  if (days.value()) {
    auto keep = ReadValue(kKeepDaysSetting, Trimmed(*days.value()), Naming::Fields);
    if (!keep.ok()) return Refuse<StartRequest>(keep.refusal());
    start.keepDays = keep.value();
  }
  return Reading<StartRequest>::Of(std::move(start));
}

// The nickname may be left out, but the body must still be an object: {} reads as a join with the
// struct's default nickname.
Reading<JoinRequest> ReadJoin(std::string_view body) {
  auto object = ReadObject(body, "a join", {"nickname"});
  if (!object.ok()) return Refuse<JoinRequest>(object.refusal());
  auto nickname = TextField(object.value(), "nickname", "a text");
  if (!nickname.ok()) return Refuse<JoinRequest>(nickname.refusal());
  JoinRequest join;
  if (nickname.value()) {
    auto read = ReadNickname(*nickname.value());
    if (!read.ok()) return Refuse<JoinRequest>(read.refusal());
    join.nickname = std::move(read.value());
  }
  return Reading<JoinRequest>::Of(std::move(join));
}

Reading<PredictionRequest> ReadPrediction(std::string_view body, const Activity& activity) {
  // Tested before anything else, as the lines below use activity.prediction.
  if (activity.prediction == nullptr)
    return Refuse<PredictionRequest>("prediction: this activity asks for none");
  auto object = ReadObject(body, "a prediction", {"prediction"});
  if (!object.ok()) return Refuse<PredictionRequest>(object.refusal());
  auto text = TextField(object.value(), "prediction", activity.prediction->Allowed());
  if (!text.ok()) return Refuse<PredictionRequest>(text.refusal());
  auto value = ReadPredictionText(text.value(), activity);
  if (!value.ok()) return Refuse<PredictionRequest>(value.refusal());
  return Reading<PredictionRequest>::Of(PredictionRequest{value.value()});
}

Reading<SubmissionRequest> ReadSubmission(std::string_view body, const Activity& activity) {
  std::vector<std::string_view> fields = {"settings", "seed"};
  // Where the activity asks for no prediction, ReadObject refuses the field as unknown.
  if (activity.prediction != nullptr) fields.push_back("prediction");
  auto object = ReadObject(body, "a run", fields);
  if (!object.ok()) return Refuse<SubmissionRequest>(object.refusal());
  const json& request = object.value();

  SubmissionRequest submission;
  const auto settings = request.find("settings");
  // The settings are those of the student's group beneath what the page gives: a page that
  // leaves one out ran it at the group's standard value.
  auto read = ReadGroupSettings(settings == request.end() ? json::object() : *settings, activity,
                                ActivityGroup{}, "settings");
  if (!read.ok()) return Refuse<SubmissionRequest>(read.refusal());
  submission.settings = std::move(read.value());

  auto seed = TextField(request, "seed", kSeedSetting.Allowed());
  if (!seed.ok()) return Refuse<SubmissionRequest>(seed.refusal());
  if (!seed.value())
    return Refuse<SubmissionRequest>("seed: is missing; allowed: " + kSeedSetting.Allowed());
  auto value = ReadValue(kSeedSetting, Trimmed(*seed.value()), Naming::Fields);
  if (!value.ok()) return Refuse<SubmissionRequest>(value.refusal());
  submission.seed = value.value();

  // A run may leave its prediction out, which keeps the struct's default; one that is given must
  // be a text that reads as a value, or the whole run is refused.
  if (activity.prediction != nullptr && request.contains("prediction")) {
    auto text = TextField(request, "prediction", activity.prediction->Allowed());
    if (!text.ok()) return Refuse<SubmissionRequest>(text.refusal());
    auto prediction = ReadPredictionText(text.value(), activity);
    if (!prediction.ok()) return Refuse<SubmissionRequest>(prediction.refusal());
    submission.prediction = prediction.value();
  }
  return Reading<SubmissionRequest>::Of(std::move(submission));
}

Reading<LiveRequest> ReadLive(std::string_view message) {
  if (message.size() > kMessageLimit) {
    return Refuse<LiveRequest>("message: has " + std::to_string(message.size()) +
                               " bytes; allowed: at most " + std::to_string(kMessageLimit));
  }
  auto object = ReadObject(message, "a live channel's opening", {"key", "token"});
  if (!object.ok()) return Refuse<LiveRequest>(object.refusal());
  const json& request = object.value();
  // ReadObject lets through no names but key and token, so one field means exactly one of them: {}
  // has none, and both together make two. That is why contains("key") settles the kind below, and
  // why the text cannot be missing when it is dereferenced.
  if (request.size() != 1)
    return Refuse<LiveRequest>("message: holds no key or token; allowed: one of key or token");
  const bool teacher = request.contains("key");
  const std::string_view field = teacher ? "key" : "token";
  auto secret = TextField(request, field, "32 hexadecimal digits");
  if (!secret.ok()) return Refuse<LiveRequest>(secret.refusal());
  if (!IsSecret(*secret.value())) {
    return Refuse<LiveRequest>(std::string(field) +
                               ": is not a key or token; allowed: 32 hexadecimal digits");
  }
  return Reading<LiveRequest>::Of(LiveRequest{*secret.value(), teacher});
}

// Gives back what TypedCode makes of the text; the text as typed appears only in the refusal,
// shortened by Echoed.
Reading<std::string> ReadCode(std::string_view typed) {
  if (auto code = TypedCode(typed)) return Reading<std::string>::Of(std::move(*code));
  return Refuse<std::string>(setting_text::Refusal(
      "code", Echoed(typed), "is not allowed",
      std::to_string(kCodeLength) +
          " letters and digits as the teacher's page shows them, such as K7QM-X3HP"));
}

Reading<std::string> ReadBearer(std::string_view header) {
  constexpr std::string_view kBearer = "Bearer ";
  // The prefix must match exactly, letter case and space included. A wrong prefix and a wrong
  // secret give the same line, which does not repeat the header.
  if (header.starts_with(kBearer)) {
    const std::string_view secret = header.substr(kBearer.size());
    if (IsSecret(secret)) return Reading<std::string>::Of(std::string(secret));
  }
  return Refuse<std::string>(
      "authorization: is not a key or token; allowed: Bearer and 32 hexadecimal digits");
}

std::optional<std::int64_t> ReadNumber(std::string_view text, std::int64_t most) {
  // Eighteen digits reach at most 999,999,999,999,999,999, below the int64 limit of about 9.2e18,
  // so the sum cannot overflow. Leading zeros count among the 18.
  if (text.empty() || text.size() > 18) return std::nullopt;
  std::int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  // Zero is refused along with anything above `most`, so a caller gets 1 to `most` or nothing.
  if (value < 1 || value > most) return std::nullopt;
  return value;
}

}  // namespace ct::classroom
