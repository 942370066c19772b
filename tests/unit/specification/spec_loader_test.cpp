#include "specification/spec_loader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <tinyxml.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/file_system.h"
#include "specification/declaration_table.h"

namespace vornix {
namespace {

// Wraps declaration elements in the document layout the loader expects.
std::string document(const std::string& declarations, const std::string& functions = "") {
  return "<external_specifications>\n<functional_spesifications>\n<declarations>\n" + declarations +
         "</declarations>\n" + functions +
         "</functional_spesifications>\n</external_specifications>\n";
}

std::string functionsOf(const std::string& body) {
  return "<functions>\n" + body + "</functions>\n";
}

// "name:width:size:kind" of every entry, in key order.
std::string describe(const DeclarationTable& table) {
  std::string text;
  for (const auto& [key, record] : table.entries()) {
    text += record->name + ":" + std::to_string(record->width) + ":" +
            std::to_string(record->size) + ":" + std::to_string(static_cast<int>(record->kind)) +
            " ";
  }
  return text;
}

class SpecLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "vornix-spec-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory_ = pattern + "/";
  }
  void TearDown() override { std::filesystem::remove_all(directory_); }

  std::string write(const std::string& name, const std::string& content) {
    std::string path = directory_ + name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }

  // Loads `path` and returns the console text after the "Spec file: " line, which is checked.
  std::string loadPath(const std::string& path) {
    std::ostringstream console;
    result_ = loadSpecification(table_, path, fs_, console);
    std::string text = console.str();
    std::string header = "Spec file: " + path + "\n";
    EXPECT_EQ(text.compare(0, header.size(), header), 0) << text;
    return text.substr(std::min(header.size(), text.size()));
  }

  std::string load(const std::string& content) { return loadPath(write("cpu.spec", content)); }

  std::string directory_;
  RealFileSystem fs_;
  DeclarationTable table_;
  bool result_ = false;
};

TEST_F(SpecLoaderTest, EntersEveryKindInSectionOrder) {
  std::string output = load(document(
      "<port name='Bus' width='16' direction='out' size='2'/>\n"
      "<signal name='Go' width='1'/>\n"
      "<variable name='Acc' width='8'/>\n"
      "<!-- a comment -->\n"
      "<port name='In0' width='4' direction='in'/>\n"
      "<variable name='mem' width='8' size='256'/>\n"
      "<Variable name='ignored' width='1'/>\n",
      functionsOf("<func name='F'><param name='X' width='3'/><param name='y' width='2'/></func>\n"
                  "<func name='g'/>\n")));
  EXPECT_TRUE(result_);
  EXPECT_EQ(output, "");
  EXPECT_EQ(describe(table_),
            "acc:8:1:5 bus:16:2:2 go:1:1:0 in0:4:1:1 mem:8:256:5 x:3:1:3 y:2:1:3 ");
}

TEST_F(SpecLoaderTest, StructureFailuresStopTheLoad) {
  struct Case {
    const char* content;
    const char* output;
  };
  const Case cases[] = {
      {"<root/>", "Error: functional specifications are missing.\n"},
      {"<external_specifications><declarations/></external_specifications>",
       "Error: functional specifications are missing.\n"},
      {"<wrapper><external_specifications><functional_spesifications><declarations/>"
       "</functional_spesifications></external_specifications></wrapper>",
       "Error: functional specifications are missing.\n"},
      {"<external_specifications/><external_specifications><functional_spesifications>"
       "<declarations/></functional_spesifications></external_specifications>",
       "Error: functional specifications are missing.\n"},
      {"<external_specifications><functional_spesifications><Declarations/>"
       "</functional_spesifications></external_specifications>",
       "Error: component declarations are missing.\n"},
      {"<external_specifications><functional_spesifications/><functional_spesifications>"
       "<declarations/></functional_spesifications></external_specifications>",
       "Error: component declarations are missing.\n"},
  };
  for (const Case& c : cases) {
    DeclarationTable fresh;
    std::swap(table_, fresh);
    EXPECT_EQ(load(c.content), c.output) << c.content;
    EXPECT_FALSE(result_) << c.content;
  }
}

TEST_F(SpecLoaderTest, DuplicateNameInAnyCaseFailsAndKeepsEarlierEntries) {
  std::string output =
      load(document("<signal name='ACC' width='2'/>\n<variable name='Acc' width='8'/>\n"
                    "<variable name='b' width='8'/>\n"));
  EXPECT_FALSE(result_);
  EXPECT_EQ(output, "Error: element 'acc' was already declared.\n");
  EXPECT_EQ(describe(table_), "acc:8:1:5 b:8:1:5 ");
}

TEST_F(SpecLoaderTest, FileThatCannotBeOpenedGivesTheLibraryDescription) {
  EXPECT_EQ(loadPath(directory_ + "missing.spec"), "Spec Error: Failed to open file\n");
  EXPECT_FALSE(result_);

  std::filesystem::create_directory(directory_ + "dir.spec");
  EXPECT_EQ(loadPath(directory_ + "dir.spec"), "Spec Error: Failed to open file\n");
  EXPECT_FALSE(result_);

  if (geteuid() != 0) {  // permissions do not stop the superuser
    std::string locked = write("locked.spec", document(""));
    chmod(locked.c_str(), 0);
    EXPECT_EQ(loadPath(locked), "Spec Error: Failed to open file\n");
    EXPECT_FALSE(result_);
  }
}

TEST_F(SpecLoaderTest, UnreadableDocumentsCarryRowAndColumn) {
  EXPECT_EQ(load(""), "Spec Error: Error document empty. Line: 0 Column: 0\n");
  EXPECT_FALSE(result_);
  EXPECT_EQ(load("<a>\n  <b>\n</a>\n"), "Spec Error: Error reading end tag. Line: 3 Column: 1\n");
  EXPECT_FALSE(result_);
  EXPECT_EQ(describe(table_), "");
}

std::string nested(int levels) {
  std::string text;
  for (int i = 0; i < levels; ++i) text += "<u>";
  for (int i = 0; i < levels; ++i) text += "</u>";
  return text + "\n";
}

std::string withAttributes(int count) {
  std::string element = "<variable name='a' width='8'";
  for (int i = 2; i < count; ++i)
    element += " x" + std::to_string(i) + "='" + std::to_string(i) + "'";
  return element + "/>\n";
}

// The library parses nested elements by recursion: a document nested deeply enough would
// overflow the stack. Up to the limit documents load as they always did.
TEST_F(SpecLoaderTest, NestingBeyondTheLimitIsRefusedWithRowAndColumn) {
  // The declarations element is the third level; the innermost allowed <u> is the 4096th.
  EXPECT_EQ(load(document(nested(100000))),
            "Spec Error: Elements nested more than 4096 levels deep. Line: 4 Column: 12280\n");
  EXPECT_FALSE(result_);
  EXPECT_EQ(load(document(nested(4094))),
            "Spec Error: Elements nested more than 4096 levels deep. Line: 4 Column: 12280\n");
  EXPECT_FALSE(result_);

  for (int levels : {1000, 4093}) {
    DeclarationTable fresh;
    std::swap(table_, fresh);
    EXPECT_EQ(load(document("<variable name='a' width='8'/>\n" + nested(levels))), "") << levels;
    EXPECT_TRUE(result_) << levels;
    EXPECT_EQ(describe(table_), "a:8:1:5 ") << levels;
  }
}

// The library compares every attribute with all earlier ones of its element, which makes an
// element with tens of thousands of attributes take minutes.
TEST_F(SpecLoaderTest, ElementsWithTooManyAttributesAreRefused) {
  EXPECT_EQ(load(document(withAttributes(64))), "");
  EXPECT_TRUE(result_);
  EXPECT_EQ(describe(table_), "a:8:1:5 ");

  const std::string line = withAttributes(80000);
  const std::string refusal =
      "Spec Error: More than 64 attributes on one element. Line: 4 Column: " +
      std::to_string(line.find(" x64=") + 2) + "\n";
  for (int count : {65, 80000}) {
    DeclarationTable fresh;
    std::swap(table_, fresh);
    EXPECT_EQ(load(document(withAttributes(count))), refusal) << count;
    EXPECT_FALSE(result_);
    EXPECT_EQ(describe(table_), "");
  }
}

// What the library made of a file's bytes when it read the file itself, its rows, columns and
// messages included, is what the loader makes of them.
TEST_F(SpecLoaderTest, BytesAreReadAsTheLibraryReadsAFile) {
  const std::string cases[] = {
      "<a>\r\n<b>\r\n</a>",
      "<a>\r<b>\r\r</a>\r",
      "<a>\n\r<b></a>",
      "<a>\t<b>\t\t</a>",
      std::string("<a><b>\0</a>", 11),
      std::string("\0<a/>", 5),
      "\xef\xbb\xbf<a>\xc3\xa9\xe2\x82\xac<b></a>",
      "<?xml version='1.0' encoding='ISO-8859-1'?>\n<a>\xc3\xa9\xe2\x82\xac<b></a>",
      "<?xml version='1.0'?>\n<a>\xc3\xa9<b x=\"\xe2\x82\xac\" x='1'/></a>",
      "<!-- open",
      "   \n\t ",
      "<a x='1'><b/><c></a>",
      "<a>&#x41;&#66;&bogus;<",
      document("<variable name='a' width='8'/>\r\n<variable name='b' width='8'>\r\n"),
  };
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(bytes);
    std::string path = write("lib.spec", bytes);
    TiXmlDocument reference(path.c_str());
    std::string expected;
    if (!reference.LoadFile()) {
      expected = "Spec Error: " + std::string(reference.ErrorDesc()) +
                 " Line: " + std::to_string(reference.ErrorRow()) +
                 " Column: " + std::to_string(reference.ErrorCol()) + "\n";
    }
    DeclarationTable fresh;
    std::swap(table_, fresh);
    std::string output = loadPath(path);
    if (expected.empty()) {
      EXPECT_EQ(output.find("Spec Error"), std::string::npos) << output;
    } else {
      EXPECT_FALSE(result_);
      EXPECT_EQ(output, expected);
    }
  }
}

// A lead byte of a UTF-8 sequence as the last byte made the library read past the end of the
// text it had loaded (memcheck shows it); the loader's copy of the text ends in enough NUL
// bytes, so the library finds the end wherever it steps.
TEST_F(SpecLoaderTest, TrailingUtf8LeadByteEndsTheText) {
  const std::pair<const char*, const char*> cases[] = {
      {"<?xml><c>\xc7", "Spec Error: Error reading Element value. Line: 0 Column: 0\n"},
      {"<?xml><c>\xf4", "Spec Error: Error reading Element value. Line: 0 Column: 0\n"},
      {"<?xml><c>\xef", "Spec Error: Error reading Element value. Line: 0 Column: 0\n"},
      {"<?xml><c x='\xe9", "Spec Error: Error parsing Element. Line: 1 Column: 10\n"},
      {"<?xml>\xef", "Error: functional specifications are missing.\n"},
  };
  for (const auto& [bytes, expected] : cases) {
    EXPECT_EQ(load(bytes), expected) << bytes;
    EXPECT_FALSE(result_) << bytes;
  }
}

TEST_F(SpecLoaderTest, VariableAndSignalReadersKeepSeparateMarks) {
  std::string output =
      load(document("<variable name='a' width='8'/>\n"
                    "<variable name='Wide'/>\n"
                    "<variable name='b' width='8'/>\n"
                    "<variable width='8'/>\n"
                    "<signal name='s' width='1'/>\n"
                    "<signal width='1'/>\n"
                    "<signal name='t' width='1'/>\n"
                    "<port name='p' width='4' direction='in'/>\n",
                    functionsOf("<func name='f'><param name='q' width='2'/></func>\n")));
  EXPECT_TRUE(result_);
  EXPECT_EQ(output,
            "Error: variable 'Wide' has no width.\n"
            "Error: variable declaration with no name detected.\n"
            "Error: signal declaration with no name detected.\n");
  EXPECT_EQ(describe(table_), "a:8:1:5 p:4:1:1 q:2:1:3 s:1:1:0 ");
}

TEST_F(SpecLoaderTest, PortReaderMessagesAndMark) {
  std::string output =
      load(document("<port name='ok' width='1' direction='in'/>\n"
                    "<port name='Neither'/>\n"
                    "<port name='NoWidth' direction='sideways'/>\n"
                    "<port name='later' width='1' direction='up'/>\n"
                    "<port name='fine' width='1' direction='out'/>\n"
                    "<port width='1' direction='in'/>\n"));
  EXPECT_TRUE(result_);
  EXPECT_EQ(output,
            "Error: port 'Neither' has no width.\n"
            "Error: port 'Neither' has no direction.\n"
            "Error: port 'NoWidth' has no width.\n"
            "Error: port declaration with no name detected.\n");
  EXPECT_EQ(describe(table_), "ok:1:1:1 ");
}

TEST_F(SpecLoaderTest, PortDirectionIsTheExactFirstWord) {
  std::string output =
      load(document("<port name='a' width='1' direction=' out extra'/>\n"
                    "<port name='b' width='1' direction='in'/>\n"
                    "<port name='c' width='1' direction='IN'/>\n"
                    "<port name='d' width='1' direction='in'/>\n"));
  EXPECT_TRUE(result_);
  EXPECT_EQ(output, "Error: port 'c' has incorrect direction.\n");
  EXPECT_EQ(describe(table_), "a:1:1:2 b:1:1:1 ");

  DeclarationTable fresh;
  std::swap(table_, fresh);
  EXPECT_EQ(load(document("<port name='e' width='1' direction=''/>\n")),
            "Error: port 'e' has incorrect direction.\n");
}

TEST_F(SpecLoaderTest, ValuesAreReadAsFirstWordsAndLeadingIntegers) {
  std::string output =
      load(document("<variable name=' Reg  A ' width='8bits' size='4 cells'/>\n"
                    "<variable name='b' width=' +8' size='many'/>\n"
                    "<variable name='c' width='-3' size='0'/>\n"
                    "<variable name='e' width='abc'/>\n"
                    "<variable name='f' width=''/>\n"
                    "<variable name='g' width='- 5'/>\n"
                    "<variable name='h' width='4294967297'/>\n"
                    "<variable name='  ' width='2'/>\n"
                    "<signal name='Sig' width='3' size='-2'/>\n"
                    "<port name='P' width='x' direction='in' size='x'/>\n"
                    "<port name='Q' width='1' direction='out' size='7 more'/>\n"));
  EXPECT_TRUE(result_);
  EXPECT_EQ(output, "");
  EXPECT_EQ(describe(table_),
            ":2:1:5 b:8:1:5 c:-3:0:5 e:0:1:5 f:0:1:5 g:0:1:5 h:1:1:5 p:0:1:1 q:1:7:2 "
            "reg:8:4:5 sig:3:-2:0 ");
}

TEST_F(SpecLoaderTest, ParametersReplaceEntriesAndShareOneMark) {
  std::string output = load(document("<variable name='a' width='8' size='4'/>\n",
                                     functionsOf("<func name='F1'>\n"
                                                 "  <param name='A' width='3'/>\n"
                                                 "  <param name='p' width='1'/>\n"
                                                 "</func>\n"
                                                 "<func name='f2'><param name='p' width='5'/>"
                                                 "</func>\n")));
  EXPECT_TRUE(result_);
  EXPECT_EQ(output, "");
  EXPECT_EQ(describe(table_), "a:3:1:3 p:5:1:3 ");
}

TEST_F(SpecLoaderTest, FunctionReaderMessagesAndMark) {
  std::string output =
      load(document("", functionsOf("<func name='Ok'><param name='a' width='1'/></func>\n"
                                    "<func name='MixedF'>\n"
                                    "  <param width='1'/>\n"
                                    "  <param name='Wide'/>\n"
                                    "  <param name='b' width='1'/>\n"
                                    "</func>\n"
                                    "<func><param name='c' width='1'/></func>\n"
                                    "<func name='last'><param name='d'/></func>\n")));
  EXPECT_TRUE(result_);
  EXPECT_EQ(output,
            "Error: function 'mixedf' has parameter without  name.\n"
            "Error: function 'mixedf' has no width for parameter 'Wide'.\n"
            "Error: function declaration with no name detected.\n"
            "Error: function 'last' has no width for parameter 'd'.\n");
  EXPECT_EQ(describe(table_), "a:1:1:3 ");
}

TEST_F(SpecLoaderTest, OnlyTheFirstSectionsAreRead) {
  std::string output = load(
      "<header version='1'/>\n"
      "<external_specifications>\n<functional_spesifications>\n"
      "<declarations/>\n"
      "<declarations><variable name='ignored' width='1'/></declarations>\n"
      "<functions/>\n"
      "<functions><func name='f'><param name='late' width='1'/></func></functions>\n"
      "</functional_spesifications>\n"
      "<functional_spesifications><declarations><variable name='other' width='1'/>"
      "</declarations></functional_spesifications>\n"
      "</external_specifications>\n");
  EXPECT_TRUE(result_);
  EXPECT_EQ(output, "");
  EXPECT_EQ(describe(table_), "");
}

TEST_F(SpecLoaderTest, FunctionsInsideDeclarationsAreIgnored) {
  std::string output =
      load(document("<variable name='a' width='8'/>\n"
                    "<functions><func name='f'><param name='a' width='1'/></func></functions>\n"));
  EXPECT_TRUE(result_);
  EXPECT_EQ(output, "");
  EXPECT_EQ(describe(table_), "a:8:1:5 ");
}

}  // namespace
}  // namespace vornix
