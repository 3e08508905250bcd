/*
 * Defines the mail account table's twelve fields, built once on first call and returned by
 * reference.
 */
#include "mail/account_schema.h"

namespace lv::mail {

using dataset::FieldType;

const dataset::Schema& accountSchema() {
  // Each entry gives a name, a type and a third value, which is 0 for the two Int16 port fields.
  static const dataset::Schema s = {
      {"AccountName", FieldType::Text, 20},  {"POPServer", FieldType::Text, 50},
      {"POPPort", FieldType::Int16, 0},      {"POPAccount", FieldType::Text, 50},
      {"POPPassword", FieldType::Text, 25},  {"EMailAddress", FieldType::Text, 50},
      {"SMTPServer", FieldType::Text, 50},   {"SMTPPort", FieldType::Int16, 0},
      {"SMTPType", FieldType::Text, 12},     {"SMTPAccount", FieldType::Text, 50},
      {"SMTPPassword", FieldType::Text, 25}, {"LastUpdated", FieldType::Text, 24},
  };
  return s;
}

}  // namespace lv::mail
