/*
 * Turns the catalogue of registered types into one Markdown page. The catalogue is fetched once,
 * and each section filters that same list by category, so types keep the catalogue's order within
 * their section. Every type with fields becomes a table, filled by a recursive walk that flattens
 * nested records into dotted names. Nothing is cached between calls; the text is gathered in a
 * string stream and returned whole.
 */
#include "app/type_reference.h"

#include <sstream>

#include "engine/core/type_catalog.h"

namespace app {
namespace {

// A bare pipe would end the table cell, even between backticks, so `a|b` is written as `a\|b`.
std::string Cell(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    if (c == '|') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

// One row per field; a record's fields follow it, named `list[].field` or `record.field`.
void Rows(std::ostream& out, const std::vector<engine::CatalogField>& fields, const std::string& prefix,
          bool inRunTimeState) {
  // Taken by value because the run-time flag is changed below, and the catalogue's own entry must
  // stay as it was.
  for (engine::CatalogField field : fields) {
    // Run-time state is inherited: once an outer record has it, every field below is marked so
    // too, whatever its own flag says.
    field.runTime = field.runTime || inRunTimeState;
    std::string name = prefix + field.name;
    // Run-time state has no default a file could give; designer data's null is a real default (no reference).
    std::string value = "—";
    if (!field.runTime) {
      value = "`";
      value += field.defaultValue.dump();
      value += '`';
    }
    out << "| `" << name << "` | " << Cell(field.kind.Describe()) << " | " << Cell(value) << " | "
        << (field.runTime ? "run-time state (dumps only)" : "designer data") << " |\n";
    // Lists are peeled down to their innermost element, one `[]` per level: a list of lists of
    // records named `grid` gives its fields the prefix `grid[][].`. A plain record skips the loop
    // and gets `record.`.
    const engine::FieldKind* inner = &field.kind;
    std::string nested = name;
    while (inner->element) {
      inner = inner->element.get();
      nested.append("[]");
    }
    nested.push_back('.');
    if (inner->base == engine::FieldKind::Base::Record) Rows(out, inner->fields, nested, field.runTime);
  }
}

void Section(std::ostream& out, const char* title, const char* about,
             const std::vector<engine::CatalogType>& types, engine::CatalogType::Category category) {
  out << "\n## " << title << "\n\n" << about << "\n";
  for (const engine::CatalogType& type : types) {
    // A category with no types still prints its heading and introduction.
    if (type.category != category) continue;
    out << "\n### " << type.name << "\n\n";
    if (type.fields.empty()) {
      out << "No fields.\n";
      continue;
    }
    // The four columns here must match the four cells written for each row; the last has no title.
    out << "| field | kind | default | |\n|---|---|---|---|\n";
    Rows(out, type.fields, "", false);
  }
}

}  // namespace

std::string TypeReferenceMarkdown() {
  std::vector<engine::CatalogType> types = engine::DescribeRegisteredTypes();
  std::ostringstream out;
  // The page is compared with its checked-in copy, so even a change of wording here means
  // regenerating that file.
  out << "# Components, assets and records\n\n"
         "Every type a scene file may name, with its fields as the code reflects them. This page is the "
         "output "
         "of\n`snipstitch --list-types`; a test fails when it is out of date, so after changing a type run\n"
         "`build-release/app/snipstitch --list-types > docs/components.md`. The file format is in "
         "docs/designers.md\n"
         "(\"Scene files\"); `docs/scene.schema.json` (`snipstitch --schema`) lets an editor check a scene "
         "as it is "
         "typed.\n\n"
         "*Designer data* is what scene files carry; a field a file leaves out keeps its default. *Run-time "
         "state*\nis shown only in state dumps, and a scene file naming it is refused. A field `list[].name` "
         "is "
         "a field of\neach record of `list`.\n";
  Section(out, "Components", "On nodes: `{\"type\": \"Name\", \"enabled\": true, \"fields\": {...}}`.", types,
          engine::CatalogType::Category::Component);
  Section(out, "Assets", "In `assets`: `{\"type\": \"Name\", \"name\": \"...\", \"fields\": {...}}`.", types,
          engine::CatalogType::Category::Asset);
  Section(out, "Records",
          "Tagged records, in fields that hold one of several record types: `{\"$type\": \"Name\", ...}`.",
          types, engine::CatalogType::Category::Record);
  return out.str();
}

}  // namespace app
