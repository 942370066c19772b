#include "specification/spec_loader.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "common/error.h"
#include "common/file_system.h"
#include "common/stack_space.h"
#include "common/text.h"
#include "specification/declaration_table.h"
#include "specification/document_shape.h"
#include "specification/document_text.h"
#include "specification/element_declaration.h"

namespace vornix {
namespace {

// Gives access to the library's own description of a file it could not open, so that a file
// read here is reported in the library's words.
class TinyXmlDescriptions : public TiXmlBase {
 public:
  static const char* openFailure() { return errorString[TIXML_ERROR_OPENING_FILE]; }
};

bool isBlank(char c) {
  return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The first white-space separated word of an attribute value; empty when there is none.
std::string firstWord(const char* value) {
  std::string_view text(value);
  std::size_t begin = 0;
  while (begin < text.size() && isBlank(text[begin])) ++begin;
  std::size_t end = begin;
  while (end < text.size() && !isBlank(text[end])) ++end;
  return std::string(text.substr(begin, end - begin));
}

// The leading decimal integer of a value, read the way "%d" reads it (white space, sign,
// digits; the result wraps to 32 bits); `fallback` when the value does not begin with one.
std::int32_t leadingInteger(const char* value, std::int32_t fallback) {
  char* end = nullptr;
  long number = std::strtol(value, &end, 10);
  if (end == value) return fallback;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(number));
}

constexpr std::int32_t kMissingWidth = 0;
constexpr std::int32_t kDefaultSize = 1;

// The texts and kind of one of the two sections that share the variable layout.
struct ScalarSection {
  const char* element;
  ElementKind kind;
  const char* noNameMessage;
  const char* noWidthPrefix;
  const char* noWidthSuffix;
};

constexpr ScalarSection kVariables{"variable", ElementKind::Variable,
                                   "Error: variable declaration with no name detected.\n",
                                   "Error: variable '", "' has no width.\n"};
constexpr ScalarSection kSignals{"signal", ElementKind::Signal,
                                 "Error: signal declaration with no name detected.\n",
                                 "Error: signal '", "' has no width.\n"};

// Enters the declarations of one document into the table, printing every bad declaration.
// Each section keeps its own failure mark: once set, the section still reports but enters
// nothing more.
class DeclarationReader {
 public:
  DeclarationReader(DeclarationTable& table, std::ostream& console)
      : table_(table), console_(console) {}

  void readScalars(const TiXmlElement& declarations, const ScalarSection& section);
  void readPorts(const TiXmlElement& declarations);
  void readFunctions(const TiXmlElement& functions);

 private:
  void readScalar(const TiXmlElement& element, const ScalarSection& section, bool& failed);
  void readPort(const TiXmlElement& element, bool& failed);
  void readParameter(const TiXmlElement& element, const std::string& functionName, bool& failed);
  void enter(std::string name, std::int32_t width, std::int32_t size, ElementKind kind);

  DeclarationTable& table_;
  std::ostream& console_;
};

void DeclarationReader::enter(std::string name, std::int32_t width, std::int32_t size,
                              ElementKind kind) {
  toLowerInPlace(name);
  table_.addDeclaration(std::make_unique<ElementDeclaration>(std::move(name), width, size, kind));
}

void DeclarationReader::readScalars(const TiXmlElement& declarations,
                                    const ScalarSection& section) {
  bool failed = false;
  for (const TiXmlElement* element = declarations.FirstChildElement(section.element); element;
       element = element->NextSiblingElement(section.element)) {
    readScalar(*element, section, failed);
  }
}

void DeclarationReader::readScalar(const TiXmlElement& element, const ScalarSection& section,
                                   bool& failed) {
  const char* nameValue = element.Attribute("name");
  if (!nameValue) {
    console_ << section.noNameMessage;
    failed = true;
    return;
  }
  std::string name = firstWord(nameValue);
  const char* widthValue = element.Attribute("width");
  if (!widthValue) {
    console_ << section.noWidthPrefix << name << section.noWidthSuffix;
    failed = true;
    return;
  }
  std::int32_t width = leadingInteger(widthValue, kMissingWidth);
  if (failed) return;
  std::int32_t size = kDefaultSize;
  if (const char* sizeValue = element.Attribute("size")) size = leadingInteger(sizeValue, size);
  enter(std::move(name), width, size, section.kind);
}

void DeclarationReader::readPorts(const TiXmlElement& declarations) {
  bool failed = false;
  for (const TiXmlElement* element = declarations.FirstChildElement("port"); element;
       element = element->NextSiblingElement("port")) {
    readPort(*element, failed);
  }
}

void DeclarationReader::readPort(const TiXmlElement& element, bool& failed) {
  const char* nameValue = element.Attribute("name");
  if (!nameValue) {
    console_ << "Error: port declaration with no name detected.\n";
    failed = true;
    return;
  }
  std::string name = firstWord(nameValue);
  std::int32_t width = kMissingWidth;
  if (const char* widthValue = element.Attribute("width")) {
    width = leadingInteger(widthValue, kMissingWidth);
  } else {
    console_ << "Error: port '" << name << "' has no width.\n";
    failed = true;
  }
  const char* directionValue = element.Attribute("direction");
  if (!directionValue) {
    console_ << "Error: port '" << name << "' has no direction.\n";
    failed = true;
    return;
  }
  if (failed) return;
  std::string direction = firstWord(directionValue);
  ElementKind kind = ElementKind::InputPort;
  if (direction == "out") {
    kind = ElementKind::OutputPort;
  } else if (direction != "in") {
    console_ << "Error: port '" << name << "' has incorrect direction.\n";
    failed = true;
    return;
  }
  std::int32_t size = kDefaultSize;
  if (const char* sizeValue = element.Attribute("size")) {
    size = leadingInteger(sizeValue, kDefaultSize);
  }
  enter(std::move(name), width, size, kind);
}

void DeclarationReader::readFunctions(const TiXmlElement& functions) {
  bool failed = false;
  for (const TiXmlElement* function = functions.FirstChildElement("func"); function;
       function = function->NextSiblingElement("func")) {
    const char* nameValue = function->Attribute("name");
    if (!nameValue) {
      console_ << "Error: function declaration with no name detected.\n";
      failed = true;
      continue;
    }
    std::string functionName = lowerCopy(firstWord(nameValue));
    for (const TiXmlElement* parameter = function->FirstChildElement("param"); parameter;
         parameter = parameter->NextSiblingElement("param")) {
      readParameter(*parameter, functionName, failed);
    }
  }
}

void DeclarationReader::readParameter(const TiXmlElement& element, const std::string& functionName,
                                      bool& failed) {
  const char* nameValue = element.Attribute("name");
  if (!nameValue) {
    console_ << "Error: function '" << functionName << "' has parameter without  name.\n";
    failed = true;
    return;
  }
  std::string name = firstWord(nameValue);
  const char* widthValue = element.Attribute("width");
  if (!widthValue) {
    console_ << "Error: function '" << functionName << "' has no width for parameter '" << name
             << "'.\n";
    failed = true;
    return;
  }
  std::int32_t width = leadingInteger(widthValue, kMissingWidth);
  if (failed) return;
  toLowerInPlace(name);
  table_.setDeclaration(std::make_unique<ElementDeclaration>(std::move(name), width, kDefaultSize,
                                                             ElementKind::FunctionParameter));
}

// Finds the sections of a parsed document and reads them; throws Error when the structure
// is missing or a name is declared twice.
void readDocument(TiXmlDocument& document, DeclarationReader& reader) {
  TiXmlHandle root(&document);
  const TiXmlElement* specification = root.FirstChildElement("external_specifications")
                                          .FirstChildElement("functional_spesifications")
                                          .ToElement();
  if (!specification) throw Error("functional specifications are missing");
  const TiXmlElement* declarations = specification->FirstChildElement("declarations");
  if (!declarations) throw Error("component declarations are missing");
  reader.readScalars(*declarations, kVariables);
  reader.readScalars(*declarations, kSignals);
  reader.readPorts(*declarations);
  if (const TiXmlElement* functions = specification->FirstChildElement("functions")) {
    reader.readFunctions(*functions);
  }
}

// The limits on the document's shape. The library needs about 250 bytes of stack for each
// level of nesting, to parse it and again to free it; half of what the thread has left is
// allowed for that, counting 512 bytes a level. The total depth keeps the library's climbs to
// the top of the tree well under a second.
constexpr std::size_t kMaxNesting = 4096;
constexpr std::size_t kStackPerLevel = 512;
constexpr std::size_t kMinNesting = 16;
constexpr std::size_t kMaxAttributes = 64;
constexpr std::size_t kMaxTotalDepth = std::size_t{1} << 25;

}  // namespace

ShapeLimits specificationShapeLimits() {
  std::size_t affordable = remainingStackBytes() / 2 / kStackPerLevel;
  return {std::clamp(affordable, kMinNesting, kMaxNesting), kMaxAttributes, kMaxTotalDepth};
}

namespace {

void printLocated(std::ostream& console, const char* description, int row, int column) {
  console << "Spec Error: " << description << " Line: " << row << " Column: " << column << "\n";
}

}  // namespace

const char* specificationOpenFailure() {
  return TinyXmlDescriptions::openFailure();
}

bool loadSpecification(DeclarationTable& table, const std::string& path, FileSystem& fs,
                       std::ostream& console) {
  return loadSpecificationRead(table, path, fs.readRegularFile(path), console);
}

bool loadSpecificationRead(DeclarationTable& table, const std::string& path,
                           const std::optional<std::string>& bytes, std::ostream& console) {
  console << "Spec file: " << path << "\n";
  if (!bytes) {
    console << "Spec Error: " << TinyXmlDescriptions::openFailure() << "\n";
    return false;
  }
  return loadSpecificationText(table, *bytes, console);
}

bool loadSpecificationText(DeclarationTable& table, const std::string& bytes,
                           std::ostream& console) {
  std::vector<char> text = documentText(bytes);
  if (auto violation = findShapeViolation(text.data(), specificationShapeLimits())) {
    printLocated(console, violation->description.c_str(), violation->row, violation->column);
    return false;
  }
  TiXmlDocument document;
  document.Parse(text.data());
  if (document.Error()) {
    printLocated(console, document.ErrorDesc(), document.ErrorRow(), document.ErrorCol());
    return false;
  }
  DeclarationReader reader(table, console);
  try {
    readDocument(document, reader);
  } catch (const Error& error) {
    console << error.displayText();
    return false;
  }
  return true;
}

}  // namespace vornix
