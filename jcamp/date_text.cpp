#include "jcamp/date_text.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "jcamp/labels.h"
#include "recio/value_parse.h"
#include "spectrum/dates.h"

namespace jcamp {
namespace {

struct Number {
  std::int32_t value;
  std::size_t digits;
};

struct Time {
  std::int32_t hour, minute;
};

// What a date text holds, in order of no importance: its numbers, the
// month and weekday it names, its time; and whether anything else is there.
struct Items {
  std::vector<Number> numbers;
  std::vector<int> months;    // 1 to 12
  std::vector<int> weekdays;  // 0 Sunday to 6
  std::vector<Time> times;
  bool other = false;  // a word or a time of no date form
};

constexpr std::array<std::string_view, 12> kMonths = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                                      "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
constexpr std::array<std::string_view, 7> kWeekdays = {"SUNDAY",   "MONDAY", "TUESDAY", "WEDNESDAY",
                                                       "THURSDAY", "FRIDAY", "SATURDAY"};

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The index of the name the word is, whole or its first three letters or more; -1 for none.
template <std::size_t N>
int name_index(const std::array<std::string_view, N>& names, const std::string& word) {
  for (std::size_t i = 0; i < N; ++i)
    if (word.size() >= 3 && names[i].starts_with(word)) return static_cast<int>(i);
  return -1;
}

class Scanner {
 public:
  explicit Scanner(std::string_view s) : s_(s) {}

  Items items() {
    Items out;
    while (skip_separators(), i_ < s_.size()) {
      if (is_digit(s_[i_])) {
        const Number n = number();
        if (next(':')) {
          time(n, out);
        } else {
          out.numbers.push_back(n);
        }
      } else if (is_letter(s_[i_])) {
        const std::string w = upper(word());
        if (int m = name_index(kMonths, w); m >= 0) out.months.push_back(m + 1);
        else if (int d = name_index(kWeekdays, w); d >= 0) out.weekdays.push_back(d);
        else out.other = true;
      } else {
        out.other = true;  // a character of no date form: a quote, a colon alone, '+'
        ++i_;
      }
    }
    return out;
  }

 private:
  void skip_separators() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '/' || s_[i_] == '-' || s_[i_] == '.' ||
                              s_[i_] == ',' || s_[i_] == '"'))
      ++i_;
  }
  void skip_blanks() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t')) ++i_;
  }

  // A run of digits, read by the record layer's integer reader; -1 for one
  // too long for any date field.
  Number number() {
    const std::size_t b = i_;
    while (i_ < s_.size() && is_digit(s_[i_])) ++i_;
    std::int32_t v = -1;
    if (i_ - b > 9 || recio::parse_integer(s_.substr(b, i_ - b), v)) v = -1;
    return {v, i_ - b};
  }
  std::string word() {
    const std::size_t b = i_;
    while (i_ < s_.size() && is_letter(s_[i_])) ++i_;
    return std::string(s_.substr(b, i_ - b));
  }

  // Whether the text goes on with c and a digit; if so, past c.
  bool next(char c) {
    if (i_ + 1 >= s_.size() || s_[i_] != c || !is_digit(s_[i_ + 1])) return false;
    ++i_;
    return true;
  }

  // After H and its colon: MM, then :SS with a fraction or .SS, AM or PM,
  // and a zone (CET, UTC, +0500), the time being taken as it is written.
  void time(Number hour, Items& out) {
    const Number minute = number();
    bool fine = hour.digits <= 2 && minute.digits == 2;
    if (next(':')) {
      fine = fine && number().digits == 2;
      if (next('.')) number();
    } else if (next('.')) {
      fine = fine && number().digits == 2;
    }
    Time t{hour.value, minute.value};
    skip_blanks();
    const std::size_t before_word = i_;
    const std::string w = upper(word());
    if (w == "AM" || w == "PM") {
      fine = fine && t.hour >= 1 && t.hour <= 12;
      t.hour = t.hour % 12 + (w == "PM" ? 12 : 0);
      zone();
    } else if (!zone_word(w)) {
      i_ = before_word;
      zone();
    }
    if (fine) out.times.push_back(t);
    else out.other = true;
  }
  // A zone's name (CET, UTC, PST): a short word that names no month or day.
  static bool zone_word(const std::string& w) {
    return w.size() >= 1 && w.size() <= 5 && name_index(kMonths, w) < 0 && name_index(kWeekdays, w) < 0;
  }
  // An offset from UTC: +HHMM, -HHMM, +HH:MM or +HH.
  void zone() {
    skip_blanks();
    if (next('+') || next('-')) {
      number();
      if (next(':')) number();
    }
  }

  std::string_view s_;
  std::size_t i_ = 0;
};

// The day and month of D/M/YYYY or M/D/YYYY: the one above 12 is the day,
// and two alike read one way; two different ones of 12 or less read two ways.
std::optional<std::pair<std::int32_t, std::int32_t>> day_and_month(std::int32_t a, std::int32_t b) {
  if (a == b || (a > 12 && b <= 12)) return std::pair{a, b};
  if (b > 12 && a <= 12) return std::pair{b, a};
  return std::nullopt;
}

struct Day {
  std::int64_t year = 0, month = 0, day = 0;
};

std::optional<Day> day_of(const Items& it) {
  const std::vector<Number>& n = it.numbers;
  if (it.other || it.months.size() > 1 || it.weekdays.size() > 1 || it.times.size() > 1) return std::nullopt;
  if (it.months.size() == 1) {  // 30 Aug 2007, Mar 28 ... 2013: the year has four digits, the day one or two
    if (n.size() != 2) return std::nullopt;
    const bool year_first = n[0].digits == 4;
    const Number& y = year_first ? n[0] : n[1];
    const Number& d = year_first ? n[1] : n[0];
    if (y.digits != 4 || d.digits > 2) return std::nullopt;
    return Day{y.value, it.months[0], d.value};
  }
  if (n.size() != 3 || n[1].digits > 2) return std::nullopt;
  if (n[0].digits == 4 && n[2].digits <= 2) return Day{n[0].value, n[1].value, n[2].value};
  if (n[2].digits == 4 && n[0].digits <= 2) {
    const auto dm = day_and_month(n[0].value, n[1].value);
    if (!dm) return std::nullopt;
    return Day{n[2].value, dm->second, dm->first};
  }
  if (n[0].digits <= 2 && n[2].digits <= 2 && n[0].value >= 0)  // YY/MM/DD
    return Day{n[0].value + (n[0].value >= 50 ? 1900 : 2000), n[1].value, n[2].value};
  return std::nullopt;
}

}  // namespace

spectrum::Date date_of(std::string_view date, std::string_view time) {
  const Items it = Scanner(date).items();
  const std::optional<Day> day = day_of(it);
  if (!day) return {};
  if (!it.weekdays.empty() && (spectrum::calendar_date(day->year, day->month, day->day, 0, 0) == spectrum::Date{} ||
                               spectrum::weekday(day->year, day->month, day->day) != it.weekdays[0]))
    return {};
  if (!it.times.empty()) return spectrum::calendar_date(day->year, day->month, day->day, it.times[0].hour, it.times[0].minute);
  // The TIME record: a time alone; a day without one when it holds none.
  const Items t = Scanner(time).items();
  if (t.times.size() == 1 && t.numbers.empty() && t.months.empty() && t.weekdays.empty() && !t.other)
    if (spectrum::Date d = spectrum::calendar_date(day->year, day->month, day->day, t.times[0].hour, t.times[0].minute);
        d.known())
      return d;
  return spectrum::calendar_date(day->year, day->month, day->day, 0, 0);
}

}  // namespace jcamp
