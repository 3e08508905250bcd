/*
 * Builds filter strings from field/value pairs and parses them back into Conditions against a
 * schema. Parser walks a view of the caller's text with one index, reading "[field] = value"
 * conditions separated by AND with whitespace on both sides. Each condition's value goes through
 * toCell in Match mode. The reason and index of the first failure are kept and reported together
 * with the whole text, counting positions from 1.
 */
#include "platform/dataset/filter.h"

#include "platform/dataset/table.h"

namespace lv::dataset {

QString filterText(const std::vector<std::pair<QString, QString>>& conditions) {
  QString out;
  for (const auto& [field, value] : conditions) {
    if (!out.isEmpty()) out += QLatin1String(" AND ");
    QString quoted = value;
    // Single quotes are doubled, so the value O'Neil is written as 'O''Neil' and the parser reads
    // it back unchanged.
    quoted.replace(u'\'', QLatin1String("''"));
    out += u'[' + field + QLatin1String("] = '") + quoted + u'\'';
  }
  return out;
}

}  // namespace lv::dataset

namespace lv::dataset::detail {

namespace {

class Parser {
 public:
  Parser(const QString& text, const Schema& schema) : text_(text), s_(text), schema_(schema) {}

  bool run(std::vector<Condition>* out, QString* error) {
    std::vector<Condition> conditions;
    skipSpace();
    // An empty or all-blank text is valid and means no conditions.
    if (i_ == s_.size()) {
      out->clear();
      return true;
    }
    for (;;) {
      Condition c;
      if (!condition(&c)) return report(error);
      conditions.push_back(std::move(c));
      const qsizetype before = i_;
      skipSpace();
      if (i_ == s_.size()) break;
      // AND needs whitespace on both sides: i_ == before catches "'x'AND", and i_ + 3 >= size
      // refuses a trailing "AND" with nothing after it.
      if (i_ == before || !s_.sliced(i_).startsWith(QLatin1String("AND"), Qt::CaseInsensitive) ||
          i_ + 3 >= s_.size() || !s_[i_ + 3].isSpace()) {
        fail(QStringLiteral("expected AND"));
        return report(error);
      }
      i_ += 3;
      skipSpace();
    }
    *out = std::move(conditions);
    return true;
  }

 private:
  bool condition(Condition* c) {
    if (i_ >= s_.size() || s_[i_] != u'[') return fail(QStringLiteral("expected [field]"));
    // The name runs to the first ], so a bracketed name cannot itself hold ]; validateSchema
    // refuses such names.
    const qsizetype close = s_.indexOf(u']', i_ + 1);
    if (close < 0) return fail(QStringLiteral("missing ]"));
    const QStringView name = s_.sliced(i_ + 1, close - i_ - 1);
    c->field = fieldIndex(schema_, name);
    if (c->field < 0) return fail(QStringLiteral("unknown field \"%1\"").arg(name));
    const Field& field = schema_[std::size_t(c->field)];
    i_ = close + 1;
    skipSpace();
    if (i_ >= s_.size() || s_[i_] != u'=') return fail(QStringLiteral("expected ="));
    ++i_;
    skipSpace();
    if (i_ >= s_.size()) return fail(QStringLiteral("expected a value"));

    QString value;
    if (s_[i_] == u'\'') {
      ++i_;
      for (;;) {
        if (i_ >= s_.size()) return fail(QStringLiteral("unterminated quoted value"));
        if (s_[i_] == u'\'') {
          // Two quotes in a row stand for one quote in the value and do not end it.
          if (i_ + 1 < s_.size() && s_[i_ + 1] == u'\'') {
            value += u'\'';
            i_ += 2;
            continue;
          }
          ++i_;
          break;
        }
        value += s_[i_++];
      }
    } else {
      const qsizetype start = i_;
      while (i_ < s_.size() && !s_[i_].isSpace()) ++i_;
      value = s_.sliced(start, i_ - start).toString();
      qint64 ignored = 0;
      const bool number = parseInteger(value, &ignored);
      const bool boolWord = field.type == FieldType::Boolean &&
                            (value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
                             value.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0);
      // Text fields always need quotes; other fields take a bare integer or, for Boolean,
      // true/false. On refusal i_ goes back so the reported position points at the start of the
      // value.
      if (isTextType(field.type) || (!number && !boolWord)) {
        i_ = start;
        return fail(QStringLiteral("the value for [%1] must be in single quotes").arg(field.name));
      }
    }
    // Quoted values for numeric fields must still be strict integers: [N] = '12' passes and '1.0'
    // does not. An empty '' skips this check and toCell makes it null, so it matches null cells.
    if (isIntegerType(field.type) && field.type != FieldType::Boolean && !value.isEmpty()) {
      qint64 ignored = 0;
      if (!parseInteger(value, &ignored))
        return fail(QStringLiteral("[%1] takes a whole number").arg(field.name));
    }
    QString why;
    // Range errors, such as 40000 for an Int16 field, come from toCell's message.
    if (!toCell(field, value, Conversion::Match, &c->value, &why)) return fail(why);
    return true;
  }

  void skipSpace() {
    while (i_ < s_.size() && s_[i_].isSpace()) ++i_;
  }
  bool fail(const QString& why) {
    // Only the first failure is kept, so later fail calls from outer levels do not move the
    // reported position.
    if (why_.isEmpty()) why_ = why, at_ = i_;
    return false;
  }
  bool report(QString* error) const {
    if (error)
      *error = QStringLiteral("bad filter \"%1\": %2 at position %3").arg(text_, why_).arg(at_ + 1);
    return false;
  }

  // text_ refers to the caller's string and s_ views it; a Parser only lives for one parseFilter
  // call.
  const QString& text_;
  QStringView s_;
  const Schema& schema_;
  qsizetype i_ = 0;
  QString why_;
  qsizetype at_ = 0;
};

}  // namespace

bool parseFilter(const QString& text, const Schema& schema, std::vector<Condition>* out,
                 QString* error) {
  return Parser(text, schema).run(out, error);
}

}  // namespace lv::dataset::detail
