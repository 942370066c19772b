#include "specification/declaration_sites.h"

#include <tinyxml.h>

#include <sstream>
#include <vector>

#include "common/text.h"
#include "specification/document_text.h"

namespace vornix {
namespace {

constexpr const char* kScalarElements[] = {"variable", "signal", "port"};

std::string firstWordLowered(const char* value) {
  std::istringstream words(value);
  std::string word;
  words >> word;
  toLowerInPlace(word);
  return word;
}

void record(std::map<std::string, DeclarationSite>& sites, const TiXmlElement& element,
            std::string function) {
  const char* name = element.Attribute("name");
  if (!name) return;
  sites[firstWordLowered(name)] =
      DeclarationSite{element.Row(), element.Column(), element.Value(), std::move(function)};
}

}  // namespace

std::map<std::string, DeclarationSite> findDeclarationSites(const std::string& bytes) {
  std::map<std::string, DeclarationSite> sites;
  const std::vector<char> text = documentText(bytes);
  TiXmlDocument document;
  document.Parse(text.data());
  if (document.Error()) return sites;
  TiXmlHandle root(&document);
  const TiXmlElement* specification = root.FirstChildElement("external_specifications")
                                          .FirstChildElement("functional_spesifications")
                                          .ToElement();
  if (!specification) return sites;
  if (const TiXmlElement* declarations = specification->FirstChildElement("declarations")) {
    for (const char* kind : kScalarElements) {
      for (const TiXmlElement* element = declarations->FirstChildElement(kind); element;
           element = element->NextSiblingElement(kind)) {
        record(sites, *element, "");
      }
    }
  }
  const TiXmlElement* functions = specification->FirstChildElement("functions");
  if (!functions) return sites;
  for (const TiXmlElement* function = functions->FirstChildElement("func"); function;
       function = function->NextSiblingElement("func")) {
    const char* functionName = function->Attribute("name");
    std::string owner = functionName ? firstWordLowered(functionName) : "";
    for (const TiXmlElement* parameter = function->FirstChildElement("param"); parameter;
         parameter = parameter->NextSiblingElement("param")) {
      record(sites, *parameter, owner);
    }
  }
  return sites;
}

}  // namespace vornix
