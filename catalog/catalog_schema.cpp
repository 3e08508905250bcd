/*
 * Defines the column layouts of the catalog, slide-show picture, sound, header and groups tables.
 * Each is a function returning a function-local static Schema, built on the first call and shared
 * by every later call. Each field gives a name, a type and a third value that is 0 for non-text
 * fields and the length for Text fields. The catalog's Path length of 200 matches the limit named
 * in the catalog's too-long message.
 */
#include "catalog/catalog_schema.h"

namespace lv::catalog {

using dataset::Field;
using dataset::FieldType;

const dataset::Schema& catalogSchema() {
  // Album headers and their file rows share this table and are told apart by the two-character
  // RecordType.
  static const dataset::Schema s = {
      {"ID", FieldType::AutoInc, 0},         {"RecordType", FieldType::Text, 2},
      {"Name", FieldType::Text, 50},         {"Description", FieldType::Text, 150},
      {"Path", FieldType::Text, 200},        {"LinkName", FieldType::Text, 50},
      {"Priority", FieldType::Text, 25},     {"Type", FieldType::Text, 20},
      {"SearchWord", FieldType::Text, 25},   {"Comments", FieldType::Memo, 0},
      {"LastUpdated", FieldType::Text, 25},
  };
  return s;
}

const dataset::Schema& slideShowPictureSchema() {
  static const dataset::Schema s = {
      {"ID", FieldType::AutoInc, 0},       {"Name", FieldType::Text, 50},
      {"Path", FieldType::Text, 200},      {"TranTime", FieldType::Text, 20},
      {"TranEffect", FieldType::Text, 25}, {"Type", FieldType::Text, 10},
      {"LastUpdated", FieldType::Text, 25},
  };
  return s;
}

const dataset::Schema& slideShowSoundSchema() {
  static const dataset::Schema s = {
      {"ID", FieldType::AutoInc, 0},  {"Name", FieldType::Text, 50},
      {"Path", FieldType::Text, 200}, {"Type", FieldType::Text, 10},
      {"LastUpdated", FieldType::Text, 25},
  };
  return s;
}

const dataset::Schema& slideShowHeaderSchema() {
  static const dataset::Schema s = {
      {"ID", FieldType::AutoInc, 0},        {"Name", FieldType::Text, 50},
      {"Description", FieldType::Text, 150}, {"IconPath", FieldType::Text, 150},
      {"PcntScreen", FieldType::Int32, 0},  {"BackColor", FieldType::Int64, 0},
      {"InnFrmClr", FieldType::Int64, 0},   {"OutFrmClr", FieldType::Int64, 0},
      {"InnFrmSiz", FieldType::Int32, 0},   {"OutFrmSiz", FieldType::Int32, 0},
      {"GeomDisp", FieldType::Int32, 0},    {"StrtchPhoto", FieldType::Boolean, 0},
      {"DateCreated", FieldType::Text, 26},
  };
  return s;
}

const dataset::Schema& groupsSchema() {
  static const dataset::Schema s = {
      {"ID", FieldType::AutoInc, 0},
      {"Name", FieldType::Text, 20},
      {"Description", FieldType::Text, 200},
      {"DateCreated", FieldType::Text, 25},
  };
  return s;
}

}  // namespace lv::catalog
