#include "specification/spec_lint.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>
#include <string_view>

#include "common/nearest_name.h"
#include "common/text.h"
#include "specification/document_columns.h"
#include "specification/document_shape.h"
#include "specification/document_text.h"
#include "specification/spec_loader.h"

namespace vornix {
namespace {

// The elements the loader reads below each element, and the attributes it reads of each.
struct ElementShape {
  std::string_view name;
  std::initializer_list<std::string_view> children;
  std::initializer_list<std::string_view> attributes;
};

const ElementShape kShapes[] = {
    {"external_specifications", {"functional_spesifications"}, {}},
    {"functional_spesifications", {"declarations", "functions"}, {}},
    {"declarations", {"variable", "signal", "port"}, {}},
    {"functions", {"func"}, {}},
    {"func", {"param"}, {"name"}},
    {"param", {}, {"name", "width"}},
    {"variable", {}, {"name", "width", "size"}},
    {"signal", {}, {"name", "width", "size"}},
    {"port", {}, {"name", "width", "direction", "size"}},
};

const ElementShape* shapeOf(std::string_view name) {
  for (const ElementShape& shape : kShapes) {
    if (shape.name == name) return &shape;
  }
  return nullptr;
}

// Sections the loader reads once: a second one is never looked at.
bool readOnce(std::string_view name) {
  return name == "external_specifications" || name == "functional_spesifications" ||
         name == "declarations" || name == "functions";
}

std::string_view trimmed(std::string_view text) {
  auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

std::string firstWord(std::string_view text) {
  text = trimmed(text);
  auto end = std::find_if(text.begin(), text.end(),
                          [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
  return std::string(text.begin(), end);
}

// True when the loader's "%d"-like reading of `value` gives the number written, all of it.
bool integerAsWritten(std::string_view value) {
  std::string_view text = trimmed(value);
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  if (text.empty() || text.size() > 9) return false;
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string readInteger(const char* value) {
  char* end = nullptr;
  long number = std::strtol(value, &end, 10);
  if (end == value) return "0";
  return std::to_string(static_cast<std::int32_t>(static_cast<std::uint32_t>(number)));
}

class Linter {
 public:
  std::vector<SpecFinding> run(const std::string& bytes) {
    const std::vector<char> text = documentText(bytes);
    if (auto violation = findShapeViolation(text.data(), specificationShapeLimits())) {
      add(SpecRule::LoadError, violation->description, violation->row, violation->column);
      return inBytes(text, violation->countsCharacters);
    }
    TiXmlDocument document;
    document.Parse(text.data());
    if (document.Error()) {
      add(SpecRule::LoadError, document.ErrorDesc(), document.ErrorRow(), document.ErrorCol());
      return inBytes(text, countsCharacters(document, text));
    }
    walkChildren(document, {"external_specifications"});
    readDocument(document);
    std::stable_sort(findings_.begin(), findings_.end(), [](const auto& a, const auto& b) {
      return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
    return inBytes(text, countsCharacters(document, text));
  }

 private:
  // The findings with their columns, counted as the library counts them, in bytes.
  std::vector<SpecFinding> inBytes(const std::vector<char>& text, bool characters) {
    for (SpecFinding& finding : findings_) {
      finding.column = byteColumn(text, finding.row, finding.column, characters);
    }
    return std::move(findings_);
  }

  void add(SpecRule rule, std::string message, int row, int column, std::string nearest = "") {
    findings_.push_back(SpecFinding{rule, std::move(message), row, column, std::move(nearest)});
  }
  void add(SpecRule rule, std::string message, const TiXmlBase& at, std::string nearest = "") {
    add(rule, std::move(message), at.Row(), at.Column(), std::move(nearest));
  }

  static std::string nearestOf(std::string_view name,
                               std::initializer_list<std::string_view> known) {
    NearestName nearest(name);
    for (std::string_view candidate : known) nearest.offer(candidate);
    return nearest.nearest().value_or("");
  }

  // Unknown elements and attributes, throughout the tree below `parent`.
  void walkChildren(const TiXmlNode& parent, std::initializer_list<std::string_view> known) {
    std::set<std::string_view> seen;
    for (const TiXmlElement* child = parent.FirstChildElement(); child;
         child = child->NextSiblingElement()) {
      std::string_view name = child->Value();
      if (std::find(known.begin(), known.end(), name) == known.end()) {
        std::string nearest = nearestOf(name, known);
        add(SpecRule::UnknownElement, "element '" + std::string(name) + "' is not read here",
            *child, nearest);
        continue;
      }
      if (readOnce(name) && !seen.insert(name).second) {
        add(SpecRule::UnknownElement,
            "element '" + std::string(name) + "' is not read: only the first one is", *child);
        continue;
      }
      const ElementShape* shape = shapeOf(name);
      walkAttributes(*child, *shape);
      walkChildren(*child, shape->children);
    }
  }

  void walkAttributes(const TiXmlElement& element, const ElementShape& shape) {
    for (const TiXmlAttribute* attribute = element.FirstAttribute(); attribute;
         attribute = attribute->Next()) {
      std::string_view name = attribute->Name();
      if (std::find(shape.attributes.begin(), shape.attributes.end(), name) !=
          shape.attributes.end()) {
        continue;
      }
      add(SpecRule::UnknownAttribute,
          "attribute '" + std::string(name) + "' of '" + std::string(shape.name) + "' is not read",
          *attribute, nearestOf(name, shape.attributes));
    }
  }

  const TiXmlAttribute* attributeOf(const TiXmlElement& element, std::string_view name) {
    for (const TiXmlAttribute* a = element.FirstAttribute(); a; a = a->Next()) {
      if (name == a->Name()) return a;
    }
    return nullptr;
  }

  // The name as the loader reads it; notes a name it reads differently.
  std::string readName(const TiXmlAttribute& attribute) {
    std::string name = firstWord(attribute.Value());
    if (name != attribute.Value()) {
      add(SpecRule::BadValue,
          "name '" + std::string(attribute.Value()) + "' is read as '" + name + "'", attribute);
    }
    return name;
  }

  void readNumber(const TiXmlAttribute* attribute) {
    if (!attribute || integerAsWritten(attribute->Value())) return;
    add(SpecRule::BadValue,
        std::string(attribute->Name()) + " '" + attribute->Value() + "' is read as " +
            readInteger(attribute->Value()),
        *attribute);
  }

  void dropped(const TiXmlElement& element, const std::string& what, const std::string& why) {
    add(SpecRule::BadValue, what + " is dropped: " + why, element);
  }

  // A name entered a second time ends the load.
  bool enter(const TiXmlElement& element, const std::string& name) {
    std::string key = lowerCopy(name);
    if (declared_.insert(key).second) return true;
    add(SpecRule::LoadError, "element '" + key + "' was already declared", element);
    return false;
  }

  bool readDeclaration(const TiXmlElement& element, bool& failed) {
    const std::string kind = element.Value();
    const TiXmlAttribute* name = attributeOf(element, "name");
    if (!name) {
      dropped(element, "a " + kind + " declaration", "it has no name");
      failed = true;
      return true;
    }
    const std::string read = readName(*name);
    const std::string what = kind + " '" + read + "'";
    const TiXmlAttribute* width = attributeOf(element, "width");
    if (!width) {
      dropped(element, what, "it has no width");
      failed = true;
      if (kind != "port") return true;
    }
    readNumber(width);
    if (kind == "port" && !readDirection(element, what, failed)) return true;
    if (failed) {
      dropped(element, what, "an earlier declaration of its kind failed");
      return true;
    }
    readNumber(attributeOf(element, "size"));
    return enter(element, read);
  }

  bool readDirection(const TiXmlElement& element, const std::string& what, bool& failed) {
    const TiXmlAttribute* direction = attributeOf(element, "direction");
    if (!direction) {
      dropped(element, what, "it has no direction");
      failed = true;
      return false;
    }
    if (failed) return true;
    const std::string word = firstWord(direction->Value());
    if (word != "in" && word != "out") {
      add(SpecRule::BadValue,
          "direction '" + std::string(direction->Value()) + "' is neither 'in' nor 'out': " + what +
              " is dropped",
          *direction);
      failed = true;
      return false;
    }
    if (word != direction->Value()) {
      add(SpecRule::BadValue,
          "direction '" + std::string(direction->Value()) + "' is read as '" + word + "'",
          *direction);
    }
    return true;
  }

  bool readSection(const TiXmlElement& declarations, const char* kind) {
    bool failed = false;
    for (const TiXmlElement* element = declarations.FirstChildElement(kind); element;
         element = element->NextSiblingElement(kind)) {
      if (!readDeclaration(*element, failed)) return false;
    }
    return true;
  }

  void readParameters(const TiXmlElement& functions) {
    bool failed = false;
    std::set<std::string> parameters;
    for (const TiXmlElement* function = functions.FirstChildElement("func"); function;
         function = function->NextSiblingElement("func")) {
      if (!attributeOf(*function, "name")) {
        dropped(*function, "a function declaration", "it has no name");
        failed = true;
        continue;
      }
      for (const TiXmlElement* parameter = function->FirstChildElement("param"); parameter;
           parameter = parameter->NextSiblingElement("param")) {
        readParameter(*parameter, failed, parameters);
      }
    }
  }

  void readParameter(const TiXmlElement& parameter, bool& failed, std::set<std::string>& seen) {
    const TiXmlAttribute* name = attributeOf(parameter, "name");
    if (!name) {
      dropped(parameter, "a parameter", "it has no name");
      failed = true;
      return;
    }
    const std::string read = readName(*name);
    const TiXmlAttribute* width = attributeOf(parameter, "width");
    if (!width) {
      dropped(parameter, "parameter '" + read + "'", "it has no width");
      failed = true;
      return;
    }
    readNumber(width);
    if (failed) {
      dropped(parameter, "parameter '" + read + "'", "an earlier declaration of its kind failed");
      return;
    }
    const std::string key = lowerCopy(read);
    if (!seen.insert(key).second) {
      add(SpecRule::Duplicate, "parameter '" + key + "' is declared again: the one read last stays",
          parameter);
    } else if (declared_.count(key) != 0) {
      add(SpecRule::Duplicate, "parameter '" + key + "' replaces the declaration of that name",
          parameter);
    }
  }

  void readDocument(const TiXmlDocument& document) {
    const TiXmlElement* root = document.FirstChildElement("external_specifications");
    const TiXmlElement* specification =
        root ? root->FirstChildElement("functional_spesifications") : nullptr;
    if (!specification) {
      if (root) {
        add(SpecRule::LoadError, "functional specifications are missing", *root);
      } else {
        add(SpecRule::LoadError, "functional specifications are missing", 1, 1);
      }
      return;
    }
    const TiXmlElement* declarations = specification->FirstChildElement("declarations");
    if (!declarations) {
      add(SpecRule::LoadError, "component declarations are missing", *specification);
      return;
    }
    for (const char* kind : {"variable", "signal", "port"}) {
      if (!readSection(*declarations, kind)) return;
    }
    if (const TiXmlElement* functions = specification->FirstChildElement("functions")) {
      readParameters(*functions);
    }
  }

  std::vector<SpecFinding> findings_;
  std::set<std::string> declared_;
};

}  // namespace

std::vector<SpecFinding> lintSpecification(const std::string& bytes) {
  return Linter().run(bytes);
}

}  // namespace vornix
