// AAF records: what the writer writes is read back field for field, and the reader takes the
// forms other programs write (Latin-1, CR LF, `*` fields, blanks, comments, chunks it does not
// know, other types, seconds in coordinates), each record with the bytes it spans.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "casebook/aaf_record.h"
#include "casebook_printers.h"

namespace zenqaro {
namespace {

AafRecord full_record() {
  AafRecord r;
  r.name = "WILL IT RAIN";
  r.type = "e";
  r.date = AafDate{2, 9, 1990};
  r.time = AafClock{14, 45, 0};
  r.place = "New York";
  r.country = "USA";
  r.julian_day = 2448137.322917;
  r.latitude = AafAngle{40, 43, 0, 'n'};
  r.longitude = AafAngle{74, 0, 0, 'w'};
  r.zone = AafZone{5, 0, 'w'};
  r.summer_time = '0';
  r.house_system = HouseSystem::kPlacidus;
  r.cast_at = "2027-01-05T14:45:00+01:00";
  r.lines = {{AafLine::Kind::kComment, "Question: WILL IT RAIN"}};
  return r;
}

TEST(AafRecord, WritesTheChunksOfTheFormat) {
  EXPECT_EQ(aaf_text(full_record()),
            "#A93:WILL IT RAIN,*,e,2.9.1990,14:45,New York,USA\n"
            "#B93:2448137.322917,40n43,74w00,5hw00,0\n"
            "#ZQ1:P,2027-01-05T14:45:00+01:00,*\n"
            "#COM:Question: WILL IT RAIN\n");
  // Nothing known: every field `*`, and no chunk of Zenqaro's own.
  EXPECT_EQ(aaf_text(AafRecord{}), "#A93:*,*,*,*,*,*,*\n#B93:*,*,*,*,*\n");
}

// Every record the writer writes reads back with the same fields.
TEST(AafRecord, WhatIsWrittenReadsBackFieldForField) {
  std::vector<AafRecord> records;
  records.push_back(full_record());
  records.push_back(AafRecord{});
  {
    AafRecord r = full_record();  // south, east, seconds, a zone east with minutes, years B.C.
    r.name = "Ob es regnet";
    r.first_name = "Anna";
    r.type = "f";
    r.date = AafDate{31, 12, -44};
    r.time = AafClock{0, 5, 59};
    r.place = "Zürich";
    r.country = "CH";
    r.julian_day = 1705426.0;
    r.latitude = AafAngle{33, 52, 7, 's'};
    r.longitude = AafAngle{151, 12, 30, 'e'};
    r.zone = AafZone{5, 45, 'e'};
    r.summer_time = 'L';
    r.house_system = HouseSystem::kKoch;
    r.exact_zone = -5.758333;
    r.lines = {{AafLine::Kind::kComment, "Question: OB ES, VIELLEICHT, REGNET?"},
               {AafLine::Kind::kOther, "#XYZ:kept,as,it,was"},
               {AafLine::Kind::kOther, "#: a comment line"},
               {AafLine::Kind::kComment, "Outcome 2027-01-05: IT RAINED"}};
    records.push_back(r);
  }
  {
    AafRecord r;  // only Zenqaro's chunk, and a Julian day before day 0
    r.house_system = HouseSystem::kRegiomontanus;
    r.julian_day = -12.5;
    r.zone = AafZone{0, 0, 'w'};
    records.push_back(r);
  }
  std::string file;
  for (const AafRecord& r : records) {
    const std::vector<AafRecord> read = read_aaf(aaf_text(r));
    ASSERT_EQ(read.size(), 1u) << aaf_text(r);
    expect_same_fields(read[0], r);
    file += aaf_text(r);
  }
  // And a file of them reads back as the same records, in order.
  const std::vector<AafRecord> read = read_aaf(file);
  ASSERT_EQ(read.size(), records.size());
  for (size_t i = 0; i < records.size(); ++i) expect_same_fields(read[i], records[i]);
}

// No field holds a comma or a line end: the writer cannot let a text field split a chunk.
TEST(AafRecord, TextFieldsNeverSplitTheirChunk) {
  AafRecord r;
  r.name = "WILL IT RAIN, OR SNOW?";
  r.first_name = "  ";
  r.place = "Line\r\nbreak";
  r.country = "a,b";
  r.lines = {{AafLine::Kind::kComment, "two\nlines, one comment"}};
  const std::string text = aaf_text(r);
  EXPECT_EQ(text,
            "#A93:WILL IT RAIN; OR SNOW?,*,*,*,*,Line  break,a;b\n"
            "#B93:*,*,*,*,*\n"
            "#COM:two lines, one comment\n");
  const std::vector<AafRecord> read = read_aaf(text);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].name, "WILL IT RAIN; OR SNOW?");
  EXPECT_EQ(read[0].first_name, std::nullopt);
  EXPECT_EQ(read[0].country, "a;b");
}

// A file of another program: Latin-1 text, CR LF line ends, a heading before the first record,
// blanks around fields, `*`, a person's record, seconds, local mean time, a chunk Zenqaro does
// not know, comments, a record of B93 alone.
TEST(AafRecord, ReadsWhatOtherProgramsWrite) {
  const std::string text =
      "#: exported 2026-03-01\r\n"
      "#VER:2005\r\n"
      "#A93:Einstein , Albert,m,14.3.1879,11:30,Ulm, DE\r\n"
      "#B93: 2407422.951435 ,48N24:00,9E59,* ,L\r\n"
      "#XYZ:private,data\r\n"
      "#COM:Physicist\r\n"
      "\r\n"
      "#A93:Frage nach Z\xFCrich,*,e,1.1.2000,12:00,Z\xFCrich,*\r\n"
      "#B93:2451544.958333,47n22'40\",8e32:30,1he00,0\r\n"
      "#:  a comment line of the record\r\n"
      "#B93:*,51n30,0w07,0hw00,1\r\n";
  const std::vector<AafRecord> read = read_aaf(text);
  ASSERT_EQ(read.size(), 3u);

  const AafRecord& einstein = read[0];
  EXPECT_EQ(einstein.name, "Einstein");
  EXPECT_EQ(einstein.first_name, "Albert");
  EXPECT_EQ(einstein.type, "m");
  EXPECT_EQ(einstein.date, (AafDate{14, 3, 1879}));
  EXPECT_EQ(einstein.time, (AafClock{11, 30, 0}));
  EXPECT_EQ(einstein.place, "Ulm");
  EXPECT_EQ(einstein.country, "DE");
  EXPECT_EQ(einstein.julian_day, 2407422.951435);
  EXPECT_EQ(einstein.latitude, (AafAngle{48, 24, 0, 'n'}));
  EXPECT_EQ(einstein.longitude, (AafAngle{9, 59, 0, 'e'}));
  EXPECT_EQ(einstein.zone, std::nullopt);
  EXPECT_EQ(einstein.summer_time, 'L');
  EXPECT_EQ(einstein.house_system, std::nullopt);
  EXPECT_EQ(einstein.lines, (std::vector<AafLine>{{AafLine::Kind::kOther, "#XYZ:private,data"},
                                                  {AafLine::Kind::kComment, "Physicist"}}));
  EXPECT_EQ(einstein.line_end, "\r\n");

  const AafRecord& zurich = read[1];
  EXPECT_EQ(zurich.name, "Frage nach Zürich");
  EXPECT_EQ(zurich.place, "Zürich");
  EXPECT_EQ(zurich.country, std::nullopt);
  EXPECT_EQ(zurich.latitude, (AafAngle{47, 22, 40, 'n'}));
  EXPECT_EQ(zurich.longitude, (AafAngle{8, 32, 30, 'e'}));
  EXPECT_EQ(zurich.zone, (AafZone{1, 0, 'e'}));
  EXPECT_EQ(zurich.lines,
            (std::vector<AafLine>{{AafLine::Kind::kOther, "#:  a comment line of the record"}}));

  // A second B93 starts a record of its own.
  const AafRecord& london = read[2];
  EXPECT_EQ(london.name, std::nullopt);
  EXPECT_EQ(london.latitude, (AafAngle{51, 30, 0, 'n'}));
  EXPECT_EQ(london.longitude, (AafAngle{0, 7, 0, 'w'}));
  EXPECT_EQ(london.summer_time, '1');

  // The spans: each record from its first chunk to the next record, the heading in none.
  EXPECT_EQ(einstein.begin, text.find("#A93:Einstein"));
  EXPECT_EQ(einstein.end, text.find("#A93:Frage"));
  EXPECT_EQ(einstein.insert_at, text.find("\r\n\r\n#A93:Frage") + 2);  // after its last chunk
  EXPECT_EQ(zurich.end, text.find("#B93:*"));
  EXPECT_EQ(london.end, text.size());
  EXPECT_EQ(london.insert_at, text.size());
  EXPECT_FALSE(london.ends_open);
}

// UTF-8 with a byte-order mark, lone CR line ends, chunk names in any case, a last line
// without its line end, and UTF-8 and Latin-1 on one line.
TEST(AafRecord, ReadsOtherTextForms) {
  const std::string text =
      "\xEF\xBB\xBF#a93:M\xC3\xBCnchen or M\xFCnchen,*,e,2.9.1990,14:45,*,*\r"
      "#b93:2448137.322917,40n43,74w00,5hw00,0\r"
      "#com:last line";
  const std::vector<AafRecord> read = read_aaf(text);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].name, "München or München");
  EXPECT_EQ(read[0].julian_day, 2448137.322917);
  EXPECT_EQ(read[0].lines, (std::vector<AafLine>{{AafLine::Kind::kComment, "last line"}}));
  EXPECT_EQ(read[0].begin, 3u);
  EXPECT_EQ(read[0].line_end, "\r");
  EXPECT_TRUE(read[0].ends_open);
  EXPECT_EQ(read[0].insert_at, text.size());
}

// A field that is there but not in its field's form counts as unknown, and is named with its
// text; fields beyond the format's are ignored, and missing ones are unknown.
TEST(AafRecord, FieldsThatCannotBeReadAreNamed) {
  const std::vector<AafRecord> read = read_aaf(
      "#A93:Q,*,e,2.13.1990,25:00,P,C,extra\n"
      "#B93:2448137.3x,91n00,74q00,5hx00,2\n"
      "#ZQ1:X,2027-01-05T14:45:00+01:00,99\n"
      "#A93:Short,*\n");
  ASSERT_EQ(read.size(), 2u);
  const std::map<std::string, std::string> unread = {
      {"date", "2.13.1990"}, {"time", "25:00"},      {"julian day", "2448137.3x"},
      {"latitude", "91n00"}, {"longitude", "74q00"}, {"zone", "5hx00"},
      {"summer time", "2"},  {"houses", "X"},        {"exact zone", "99"}};
  EXPECT_EQ(read[0].unread_fields, unread);
  EXPECT_EQ(read[0].date, std::nullopt);
  EXPECT_EQ(read[0].latitude, std::nullopt);
  EXPECT_EQ(read[0].cast_at, "2027-01-05T14:45:00+01:00");
  EXPECT_EQ(read[1].name, "Short");
  EXPECT_EQ(read[1].date, std::nullopt);
  EXPECT_TRUE(read[1].unread_fields.empty());
}

// Lines that are no chunk (text, a '#' without a colon, a chunk not in column 1) and chunks
// before the first record belong to no record's fields.
TEST(AafRecord, LinesThatAreNoChunkAreSkipped) {
  const std::string text =
      "#COM:before any record\n"
      "plain text\n"
      "#A93:Q,*,e,2.9.1990,14:45,*,*\n"
      " #COM:indented\n"
      "# no colon\n"
      "#B93:*,40n43,74w00,5hw00,0\n";
  const std::vector<AafRecord> read = read_aaf(text);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_TRUE(read[0].lines.empty());
  EXPECT_EQ(read[0].latitude, (AafAngle{40, 43, 0, 'n'}));
  EXPECT_EQ(read[0].begin, text.find("#A93"));
  EXPECT_EQ(read_aaf("").size(), 0u);
  EXPECT_EQ(read_aaf("no records here\n#: nor here\n").size(), 0u);
}

}  // namespace
}  // namespace zenqaro
