// The chart's arguments as the command line and a batch file give them: the clock's forms, the
// dialog's checks with the reason of a refusal, the question in the PC's bytes, the CSV rows
// and the command line's own refusals.
#include <gtest/gtest.h>

#include "app/chart_arguments.h"
#include "app/command_line.h"
#include "app/csv_rows.h"

namespace zenqaro {
namespace {

TEST(ChartArguments, TheClockWithAOrPAndTheTwentyFourHourClock) {
  struct Case {
    const char* value;
    const char* time;  // nullptr: refused
    char meridiem;
  };
  const Case cases[] = {
      {"2.45P", "2.45", 'P'},    {"2:45 PM", "2:45", 'P'},  {"2.45 p.m.", "2.45", 'P'},
      {"12.30a", "12.30", 'A'},  {" 11.59 AM ", "11.59", 'A'},
      {"14:45", "2.45", 'P'},    {"00:30", "12.30", 'A'},   {"12:00", "12.00", 'P'},
      {"2:45", "2.45", 'A'},     {"23.59", "11.59", 'P'},
      {"13.00P", nullptr, 0},    {"0.30A", nullptr, 0},     {"24:00", nullptr, 0},
      {"14:60", nullptr, 0},     {"14:5", nullptr, 0},      {"2.45X", nullptr, 0},
      {"", nullptr, 0},          {"P", nullptr, 0},         {"noon", nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const auto reply = clock_reply(c.value);
    // The streamed text is evaluated only if the expectation fails, which is when the reply holds
    // a value to read. The continue keeps a refused case from the dereferences below.
    if (c.time == nullptr) {
      EXPECT_FALSE(reply) << reply->time;
      continue;
    }
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->time, c.time);
    EXPECT_EQ(reply->meridiem, c.meridiem);
  }
}

// In the dialog's terms this moment is "02 SEP 1990", "2.45" and 'P'; the 30 seconds appear in no
// reply.
const FixedClock kClock(TimeOfDay{14, 45, 30}, ClockDate{1990, 9, 2});

ChartState checks() {
  ChartState chart;
  reset(chart);
  return chart;
}

TEST(ChartArguments, EachValueGoesThroughTheDialogsCheck) {
  ChartArguments a;
  a.question = "Will it rain?";
  a.date = "02 sep 1990";
  a.time = "2.45P";
  a.zone = "-5.5";
  a.lon = "-014.40";
  a.lat = "-33.52";
  a.houses = "k";
  ChartReplies r;
  // A result means a refusal, so the replies are dereferenced only once there is none.
  ASSERT_FALSE(chart_replies_of(a, checks(), kClock, r));
  EXPECT_EQ(*r.question, "Will it rain?");
  EXPECT_EQ(*r.date, "02 sep 1990");
  EXPECT_EQ(*r.time, "2.45");
  EXPECT_EQ(*r.meridiem, 'P');
  EXPECT_EQ(*r.zone, -5.5);
  EXPECT_EQ(*r.longitude, "-014.40");
  EXPECT_EQ(*r.latitude, "-33.52");
  EXPECT_EQ(*r.house_system, HouseSystem::kKoch);

  struct Refusal {
    const char* name;
    const char* value;
    const char* line;
  };
  // The message repeats the option and the value as given, then the form expected. The values miss
  // by little: a one-digit day, half an hour beyond 12, 180 degrees exactly, a latitude without
  // its dot.
  const Refusal refusals[] = {
      {"date", "2 SEP 1990", "--date \"2 SEP 1990\": expected a date as DD MON YEAR, such as \"02 SEP 1990\""},
      {"zone", "12.5", "--zone \"12.5\": expected hours behind Greenwich from -12 to 12, east negative, such as 5 or -1"},
      {"zone", "five", "--zone \"five\": expected hours behind Greenwich from -12 to 12, east negative, such as 5 or -1"},
      {"lon", "180.00", "--lon \"180.00\": expected a longitude as DDD.MM, west positive and east with a minus, such as 74.00 or -14.40"},
      {"lat", "4043", "--lat \"4043\": expected a latitude as DD.MM, north positive and south with a minus, such as 40.43 or -33.52"},
      {"houses", "E", "--houses \"E\": expected P (Placidus), K (Koch) or R (Regiomontanus)"},
  };
  for (const Refusal& c : refusals) {
    SCOPED_TRACE(c.name);
    // A fresh set with a single argument, so that the refusal can come from that value alone.
    ChartArguments one;
    // Setting succeeds even for a bad value, because only the name is checked here; the value is
    // refused in chart_replies_of.
    ASSERT_TRUE(set_chart_argument(one, c.name, c.value));
    ChartReplies replies;
    const auto refused = chart_replies_of(one, checks(), kClock, replies);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->line, c.line);
  }
}

// --now: the clock's date and time, and the system's zone at that moment unless a zone or a
// place is given.
TEST(ChartArguments, NowIsTheClocksMomentInTheSystemsZone) {
  const char* saved = std::getenv("TZ");
  // Copied because the setenv below may invalidate the pointer that getenv returned.
  const std::string old = saved ? saved : "";
  setenv("TZ", "America/New_York", 1);
  tzset();
  ChartArguments a;
  a.now = true;
  ChartReplies r;
  ASSERT_FALSE(chart_replies_of(a, checks(), kClock, r));
  EXPECT_EQ(*r.date, "02 SEP 1990");
  EXPECT_EQ(*r.time, "2.45");
  EXPECT_EQ(*r.meridiem, 'P');
  EXPECT_EQ(*r.zone, 4) << "daylight saving time";
  // The same zone in winter, without daylight saving time: five hours behind Greenwich instead of
  // four.
  EXPECT_EQ(system_zone_at(ClockDate{1990, 1, 2}, TimeOfDay{12, 0, 0}), 5);
  a.place = "New York";
  // New replies, since r still holds the zone of the first call.
  ChartReplies placed;
  ASSERT_FALSE(chart_replies_of(a, checks(), kClock, placed));
  EXPECT_FALSE(placed.zone) << "the place gives the zone";
  // An unset TZ must be unset again: an empty one would mean UTC, not the system's own zone.
  if (saved) setenv("TZ", old.c_str(), 1); else unsetenv("TZ");
  tzset();
}

// The question as the keyboard takes a typed line: the PC's bytes of its characters, control
// characters left out, blanks around it dropped, a comma only inside double quotes.
TEST(ChartArguments, TheQuestionIsTakenAsATypedOne) {
  // The accented letters are two bytes each in UTF-8 and one in the PC's code page: é is 0x82, à
  // is 0x85. The tab vanishes without leaving a blank.
  const std::pair<const char*, const char*> cases[] = {
      {"  Ménage à trois?  ", "M\x82nage \x85 trois?"},
      {"Tab\there", "Tabhere"},
      {"\"Rain, or sun?\"", "Rain, or sun?"},
  };
  for (const auto& [value, bytes] : cases) {
    ChartArguments a;
    a.question = value;
    ChartReplies r;
    ASSERT_FALSE(chart_replies_of(a, checks(), kClock, r)) << value;
    EXPECT_EQ(*r.question, bytes);
  }
  ChartArguments comma;
  comma.question = "Rain, or sun?";
  ChartReplies r;
  EXPECT_TRUE(chart_replies_of(comma, checks(), kClock, r));
}

TEST(ChartArguments, ARowsFieldsOverrideTheCommandLinesAndTheColumnsAreTheArgumentNames) {
  ChartArguments line, row;
  line.houses = "R";
  line.zone = "5";
  row.zone = "4";
  // The row's zone 4 wins over the line's 5; the row has no houses, so the line's R shows through.
  const ChartArguments merged = row.over(line);
  EXPECT_EQ(*merged.zone, "4");
  EXPECT_EQ(*merged.houses, "R");
  for (const char* name : {"question", "date", "time", "zone", "lon", "lat", "houses", "place"})
    EXPECT_TRUE(is_chart_column(name)) << name;
  EXPECT_FALSE(is_chart_column("longitude"));
  // "now" is a switch of the command line, not a column, so a row cannot set it.
  EXPECT_FALSE(set_chart_argument(row, "now", "1"));
}

TEST(CsvRows, QuotedFieldsLineEndsAndBlankLines) {
  // A row's line is where it starts, counting blank lines and line ends inside quotes: the header
  // is 1, "x, y" 2, the blank 3, "two" 4 and 5, "no end" 6. The comma ending the second line
  // leaves an empty third field.
  const auto rows = csv_rows(
      "a,b,c\r\n"
      "\"x, y\",\"say \"\"hi\"\"\",\r\n"
      "\n"
      "\"two\nlines\",last\n"
      "no end");
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].fields, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(rows[1].fields, (std::vector<std::string>{"x, y", "say \"hi\"", ""}));
  EXPECT_EQ(rows[2].fields, (std::vector<std::string>{"two\nlines", "last"}));
  EXPECT_EQ(rows[2].line, 4);
  EXPECT_EQ(rows[3].fields, (std::vector<std::string>{"no end"}));
  EXPECT_EQ(rows[3].line, 6);
  EXPECT_TRUE(csv_rows("").empty());
  // A quote left open runs to the end of the text, its comma included.
  EXPECT_EQ(csv_rows("\"unclosed, quote").at(0).fields, (std::vector<std::string>{"unclosed, quote"}));
}

ParsedCommandLine parse(std::vector<const char*> arguments) {
  // The parser expects the program's name first, as main receives it.
  arguments.insert(arguments.begin(), "zenqaro");
  return parse_command_line(static_cast<int>(arguments.size()), arguments.data());
}

TEST(CommandLineParse, ValuesWithAMinusAndTheOutputs) {
  // A word starting with a minus is still a value after an option that takes one, and so is the
  // lone "-" after --json.
  const ParsedCommandLine p = parse({"--lon", "-14.40", "--zone=-1", "--lat", "-33.52", "--json", "-"});
  ASSERT_FALSE(p.refusal) << *p.refusal;
  EXPECT_EQ(*p.line.chart.lon, "-14.40");
  EXPECT_EQ(*p.line.chart.zone, "-1");
  EXPECT_EQ(*p.line.chart.lat, "-33.52");
  EXPECT_TRUE(p.line.batch_output());
  EXPECT_FALSE(parse({"--place", "New York"}).line.batch_output());

  // Refused here are a missing or empty value, a stray word, and pairs that give the same thing
  // twice: a place with a latitude, the present moment with a date.
  for (const std::vector<const char*>& refused :
       {std::vector<const char*>{"--place"}, {"--place="}, {"--place", "New York", "extra"},
        {"--place", "Paris", "--lat", "48.52"}, {"--now", "--date", "02 SEP 1990"}, {"--report"}}) {
    EXPECT_TRUE(parse(refused).refusal) << refused.front();
  }
}

}  // namespace
}  // namespace zenqaro
