/*
 * Keeps, for one table, a list of pointers to its rows that pass the view's filter, sorted by the
 * view's order fields and then by ID, plus a current position in that list. The table reports each
 * row insert, remove and update through inserted, removing, updating and updated; a view patches
 * its list at once, or during a bulk collects the changes in `added` and `dropped` and merges them
 * on the next read. After too many unread patches, or a new order or filter, the list is only
 * marked unbuilt and rebuilt by `ensure`, which every read calls first. Edits go through a cell
 * buffer: append or edit fills it, setValue changes it, and post writes it through the table; most
 * moves post a pending edit first through browseMode.
 */
#include <QStringList>
#include <algorithm>

#include "platform/dataset/table.h"
#include "platform/dataset/table_p.h"

namespace lv::dataset {

namespace detail {

namespace {

// Unread single-row patches a view applies before it stops patching and
// rebuilds its list on the next read instead (a patch costs a memmove of the
// list, a rebuild a sort).
constexpr int kPatchBudget = 1024;

}  // namespace

// The view is added to the table's `views` by the View constructor, not here.
ViewPrivate::ViewPrivate(View* view, Table* t) : q(view), table(t) {}

// Ties fall to the ID, so two rows with different IDs never compare equal; that lets position find
// one exact pointer by binary search.
bool ViewPrivate::less(const Row* a, const Row* b) const {
  for (int f : order) {
    const int c = compareCells(a->cells[std::size_t(f)], b->cells[std::size_t(f)]);
    if (c != 0) return c < 0;
  }
  return a->id < b->id;
}

// Only the table's bulk depth decides; a view without a table never defers.
bool ViewPrivate::deferring() const {
  const TablePrivate* tp = t();
  return tp && tp->bulkDepth > 0;
}

// Every read comes through here, so resetting `patches` makes the budget count only patches made
// since the list was last read.
void ViewPrivate::ensure() {
  if (stale())
    rebuild();
  else if (pending())
    merge();
  patches = 0;
}

void ViewPrivate::merge() {
  if (!dropped.empty()) {
    // Entries are matched by pointer, not by searching with `less`, because a dropped row may
    // already hold new values that no longer fit its place in the list.
    std::erase_if(list, [this](const Row* r) { return dropped.count(r) != 0; });
    dropped.clear();
  }
  if (!added.empty()) {
    std::vector<Row*> incoming(added.begin(), added.end());
    added.clear();
    // Sorting the incoming rows lets each search below start where the previous row went.
    sortRows(incoming);
    const auto lessRow = [this](const Row* a, const Row* b) { return less(a, b); };
    if (incoming.size() <= 8) {
      // A few rows (a lookup between single posts): each moves only the
      // part of the list behind its place.
      for (Row* r : incoming) list.insert(std::upper_bound(list.begin(), list.end(), r, lessRow), r);
    } else {
      // Each incoming row finds its place by binary search (few against many
      // compare far less than a plain merge), the runs between move whole.
      std::vector<Row*> merged;
      merged.reserve(list.size() + incoming.size());
      auto from = list.begin();
      for (Row* r : incoming) {
        // For example list [A, C, E] and incoming [B, D]: B lands after A, the search for D starts
        // at C, and the result is [A, B, C, D, E].
        const auto at = std::upper_bound(from, list.end(), r, lessRow);
        merged.insert(merged.end(), from, at);
        merged.push_back(r);
        from = at;
      }
      merged.insert(merged.end(), from, list.end());
      list.swap(merged);
    }
  }
  // Deferred changes never touch the current row, so it is still there.
  if (curId != 0) {
    // The current row may have moved by the merge; its index is found again by ID, and `cur` stays
    // as it was if it is not found.
    if (const Row* r = t()->find(curId)) {
      const qsizetype index = position(r);
      if (index >= 0) cur = index;
    }
  }
  syncCurrent();
}

// A stale list is rebuilt from the table anyway, so pending changes are thrown away rather than
// merged into a list that will be replaced.
void ViewPrivate::settle() {
  if (!pending()) return;
  if (stale()) {
    added.clear();
    dropped.clear();
  } else {
    merge();
  }
}

void ViewPrivate::rebuild() {
  TablePrivate* tp = t();
  list.clear();
  added.clear();
  dropped.clear();
  if (tp) {
    // Rows another view (or the opening) sorted the same way since the last
    // change are taken as they are: a filter keeps their order.
    SortedRows& cache = tp->sortedCache;
    // The cached order is valid only for the same order fields and while neither the generation
    // nor the version of the table has moved since it was taken.
    const auto cacheFits = [&] {
      return cache.order == order && cache.generation == tp->generation && cache.version == tp->version;
    };
    // With no order fields the table's own rows are already in ID order, so no cache is needed.
    if (!order.empty() && !cacheFits()) {
      // Another unfiltered view of this order that is up to date (perhaps
      // after merging what it was told) saves the sort.
      for (ViewPrivate* v : tp->views) {
        // Filtered views lack rows and stale ones may be out of date, so only a current,
        // unfiltered view with the same order can lend its list.
        if (v == this || v->order != order || !v->conditions.empty() || v->stale()) continue;
        // Merging first makes the lent list hold every row, including ones it was told about but
        // had not yet placed.
        v->settle();
        cache = SortedRows{order, tp->generation, tp->version, v->list};
        break;
      }
    }
    const bool cached = !order.empty() && cacheFits();
    const std::vector<Row*>& from = cached ? cache.rows : tp->rows;
    if (conditions.empty()) {
      list.assign(from.begin(), from.end());
    } else {
      for (Row* r : from)
        if (matches(r)) list.push_back(r);
    }
    if (!order.empty() && !cached) {
      sortRows(list);  // the table keeps ID order
      // Only an unfiltered list holds every row, so a filtered result is never cached.
      if (conditions.empty()) cache = SortedRows{order, tp->generation, tp->version, list};
    }
    gen = tp->generation;
  }
  built = true;
  patches = 0;

  // The current row is kept by its ID when it is still visible; otherwise the old index is
  // clamped, e.g. cur 7 on a list now of 5 rows becomes 4.
  qsizetype index = -1;
  if (curId != 0 && tp) {
    if (const Row* r = tp->find(curId); r && matches(r)) index = position(r);
  }
  if (index < 0) index = std::clamp<qsizetype>(cur, 0, std::max<qsizetype>(0, qsizetype(list.size()) - 1));
  cur = index;
  syncCurrent();
  // Only the first build sets bof and eof; later rebuilds leave the flags the moves set.
  if (!everBuilt) {
    everBuilt = true;
    bof = true;
    eof = list.empty();
  }
}

// Blank text gives an empty order (ID order) and succeeds. Parts are trimmed, so "name; age" is
// two fields, while "a;;b" or a trailing ";" fails with an empty name. On failure `order` keeps
// the fields parsed before the bad one.
bool parseOrder(const Schema& schema, const QString& fields, std::vector<int>* order, QString* error) {
  auto fail = [error](const QString& message) {
    if (error) *error = message;
    return false;
  };
  order->clear();
  if (fields.trimmed().isEmpty()) return true;
  for (const QString& part : fields.split(u';')) {
    const QString name = part.trimmed();
    if (name.isEmpty()) return fail(QStringLiteral("order \"%1\" has an empty field name").arg(fields));
    const int f = fieldIndex(schema, name);
    if (f < 0) return fail(QStringLiteral("order \"%1\": no field \"%2\"").arg(fields, name));
    order->push_back(f);
  }
  return true;
}

void ViewPrivate::sortRows(std::vector<Row*>& rows) const { sortRowsBy(order, rows); }

void sortRowsBy(const std::vector<int>& order, std::vector<Row*>& rows) {
  if (order.empty()) {  // ID order
    // An empty order means ID order only.
    std::sort(rows.begin(), rows.end(), [](const Row* a, const Row* b) { return a->id < b->id; });
    return;
  }
  // Sorting pairs of (cells, row) saves one pointer chase per comparison,
  // which is most of the cost on a large table.
  struct Keyed {
    const Cell* cells;
    Row* row;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(rows.size());
  // The cells pointer stays valid during the sort because the sort moves only the pairs, never the
  // rows or their cell vectors.
  for (Row* r : rows) keyed.push_back({r->cells.data(), r});
  std::sort(keyed.begin(), keyed.end(), [&order](const Keyed& a, const Keyed& b) {
    for (int f : order) {
      const int c = compareCells(a.cells[f], b.cells[f]);
      if (c != 0) return c < 0;
    }
    return a.row->id < b.row->id;
  });
  // The sorted pairs are written back into the caller's vector in place.
  for (std::size_t i = 0; i < keyed.size(); ++i) rows[i] = keyed[i].row;
}

// The search relies on the list being sorted by the rows' present values; a row that is filtered
// out, or whose values changed since it was placed, gives -1.
qsizetype ViewPrivate::position(const Row* r) const {
  const auto it = std::lower_bound(list.begin(), list.end(), r,
                                   [this](const Row* a, const Row* b) { return less(a, b); });
  return it != list.end() && *it == r ? it - list.begin() : -1;
}

// An empty list resets the position and sets both bof and eof; otherwise `cur` is clamped into
// range and `curId` follows the row there.
void ViewPrivate::syncCurrent() {
  if (list.empty()) {
    cur = 0;
    curId = 0;
    eof = bof = true;
    return;
  }
  cur = std::clamp<qsizetype>(cur, 0, qsizetype(list.size()) - 1);
  curId = list[std::size_t(cur)]->id;
}

// The 1025th unread patch returns false and marks the list unbuilt, so the caller stops patching
// and the next read rebuilds.
bool ViewPrivate::spendPatch() {
  if (++patches <= kPatchBudget) return true;
  built = false;
  return false;
}

void ViewPrivate::inserted(Row* r) {
  // A stale list picks the row up at its rebuild, and a row failing the filter is never shown.
  if (stale() || !matches(r)) return;
  // A row after the last one (such as a new ID in ID order) is appended without spending a patch
  // or moving the current position; with changes pending the list's last entry is not reliable, so
  // this is skipped.
  if (!pending() && !list.empty() && less(list.back(), r)) {
    list.push_back(r);  // after every row (a new ID in ID order): nothing moves
    return;
  }
  // An empty list is patched at once rather than deferred, so the first row becomes current
  // immediately.
  if (deferring() && !list.empty()) {
    added.insert(r);
    return;
  }
  if (pending()) merge();
  if (!spendPatch()) return;
  const auto it = std::upper_bound(list.begin(), list.end(), r,
                                   [this](const Row* a, const Row* b) { return less(a, b); });
  const qsizetype pos = it - list.begin();
  list.insert(it, r);
  // The first visible row becomes current and clears eof; a row placed at or before the current
  // one shifts `cur` so it stays on the same row, e.g. cur 3 and a row placed at 2 gives cur 4.
  if (list.size() == 1) {
    cur = 0;
    bof = true;
    eof = false;
  } else if (pos <= cur) {
    ++cur;
  }
  syncCurrent();
}

void ViewPrivate::removing(Row* r) {
  const bool current = r->id == curId;
  // Clearing `curId` when the current row goes makes the rebuild fall back to the clamped index.
  if (stale()) {
    if (current) curId = 0;  // the rebuild keeps the position instead
    return;
  }
  if (deferring() && !current) {
    // A row still waiting to be merged in just goes; one in the list is
    // taken out at the merge.
    if (added.erase(r) == 0 && matches(r)) dropped.insert(r);
    return;
  }
  if (pending()) merge();
  const qsizetype pos = position(r);
  if (pos < 0) return;
  // With the budget spent the list is rebuilt later, and forgetting the current ID keeps the
  // position instead of a row that is about to vanish.
  if (!spendPatch()) {
    if (current) curId = 0;
    return;
  }
  const bool wasLast = pos == qsizetype(list.size()) - 1;
  list.erase(list.begin() + pos);
  // Removing before the current row shifts it back; removing the current row leaves `cur` on the
  // next one, or when it was last on the new last row with eof set, e.g. [A, B, C] at C gives cur
  // 1 at B.
  if (pos < cur) {
    --cur;
  } else if (pos == cur && wasLast) {
    cur = qsizetype(list.size()) - 1;
    eof = true;
  }
  syncCurrent();
}

void ViewPrivate::updating(Row* r) {
  // Recorded before the change so updated knows whether the cursor should go with the row.
  following = r->id == curId;
  if (stale()) return;
  if (deferring() && !following) {
    // Out of the list now (by its old values), back in at the merge.
    if (matches(r) && added.erase(r) == 0) dropped.insert(r);
    return;
  }
  if (pending()) merge();
  const qsizetype pos = position(r);
  // A row not visible by its old values has nothing to take out; a spent budget leaves the list
  // stale, and updated then does nothing.
  if (pos < 0 || !spendPatch()) return;
  list.erase(list.begin() + pos);
  if (pos < cur) --cur;
}

void ViewPrivate::updated(Row* r) {
  const bool follow = following;
  following = false;
  // When the current row no longer passes the filter, its ID is forgotten so the rebuild keeps the
  // position instead.
  if (stale()) {
    if (follow && !matches(r)) curId = 0;
    return;
  }
  if (deferring() && !follow) {
    if (matches(r)) added.insert(r);
    return;
  }
  // The row goes back by its new values; a followed row takes the cursor with it, otherwise a row
  // placed at or before the current one shifts `cur`.
  if (matches(r)) {
    const auto it = std::upper_bound(list.begin(), list.end(), r,
                                     [this](const Row* a, const Row* b) { return less(a, b); });
    const qsizetype pos = it - list.begin();
    list.insert(it, r);
    if (follow)
      cur = pos;
    else if (pos <= cur)
      ++cur;
  }
  syncCurrent();
}

// A failed post leaves its message in `lastError`, which callers return.
bool ViewPrivate::browseMode() {
  if (state == View::State::Browse) return true;
  return q->post(&lastError);
}

const Row* ViewPrivate::currentRow() {
  ensure();
  return list.empty() ? nullptr : list[std::size_t(cur)];
}

// While editing or inserting, reads return the buffer, so unposted values are seen. A view without
// a table returns null without setting `lastError`.
const Cell* ViewPrivate::cellOf(const QString& field, const Field** def) {
  TablePrivate* tp = t();
  if (!tp) return nullptr;
  const int f = fieldIndex(tp->schema, field);
  if (f < 0) {
    lastError = QStringLiteral("no field \"%1\"").arg(field);
    return nullptr;
  }
  if (def) *def = &tp->schema[std::size_t(f)];
  if (state != View::State::Browse) return &buffer[std::size_t(f)];
  const Row* r = currentRow();
  return r ? &r->cells[std::size_t(f)] : nullptr;
}

bool ViewPrivate::fail(QString* error, const QString& message) {
  lastError = message;
  if (error) *error = message;
  return false;
}

}  // namespace detail

using detail::Cell;
using detail::Row;
using detail::TablePrivate;
using detail::ViewPrivate;

View::View(Table& table) : d_(std::make_unique<ViewPrivate>(this, &table)) {
  table.d_->views.push_back(d_.get());
}

// Only unregisters while the table still exists.
View::~View() {
  if (TablePrivate* tp = d_->t()) std::erase(tp->views, d_.get());
}

Table* View::table() const { return d_->table; }

bool View::setOrder(const QString& fields, QString* error) {
  TablePrivate* tp = d_->t();
  if (!tp) return d_->fail(error, QStringLiteral("the table is gone"));
  if (!d_->browseMode()) return d_->fail(error, d_->lastError);
  std::vector<int> order;
  QString why;
  if (!detail::parseOrder(tp->schema, fields, &order, &why)) return d_->fail(error, why);
  // The text is stored even when the fields are the same, e.g. the same names with other spacing.
  d_->orderText = fields;
  if (order == d_->order) return true;  // the same fields: the list stands
  d_->order = std::move(order);
  // The list is rebuilt on the next read, keeping the current row by its ID.
  d_->built = false;
  return true;
}

QString View::order() const { return d_->orderText; }

bool View::setFilter(const QString& filter, QString* error) {
  TablePrivate* tp = d_->t();
  if (!tp) return d_->fail(error, QStringLiteral("the table is gone"));
  if (!d_->browseMode()) return d_->fail(error, d_->lastError);
  std::vector<detail::Condition> conditions;
  QString why;
  if (!detail::parseFilter(filter, tp->schema, &conditions, &why)) return d_->fail(error, why);
  d_->conditions = std::move(conditions);
  // A filter with no conditions is reported back as empty text.
  d_->filterText = d_->conditions.empty() ? QString() : filter;
  d_->built = false;
  // Unlike clearFilter, a new filter moves to the first row of the new list.
  first();
  return true;
}

void View::clearFilter() {
  if (!d_->browseMode()) return;
  d_->conditions.clear();
  d_->filterText.clear();
  d_->built = false;
}

QString View::filter() const { return d_->filterText; }

void View::first() {
  if (!d_->browseMode()) return;
  d_->ensure();
  d_->cur = 0;
  d_->syncCurrent();
  d_->bof = true;
  // On an empty list both bof and eof are set.
  d_->eof = d_->list.empty();
}

void View::last() {
  if (!d_->browseMode()) return;
  d_->ensure();
  // On an empty list this is -1, which syncCurrent resets to 0.
  d_->cur = qsizetype(d_->list.size()) - 1;
  d_->syncCurrent();
  d_->eof = true;
  d_->bof = d_->list.empty();
}

void View::next() {
  if (!d_->browseMode()) return;
  d_->ensure();
  // At the last row eof is set but the position does not move.
  if (d_->list.empty() || d_->cur + 1 >= qsizetype(d_->list.size())) {
    d_->eof = true;
    return;
  }
  ++d_->cur;
  d_->syncCurrent();
  d_->bof = d_->eof = false;
}

void View::prior() {
  if (!d_->browseMode()) return;
  d_->ensure();
  if (d_->list.empty() || d_->cur <= 0) {
    d_->bof = true;
    return;
  }
  --d_->cur;
  d_->syncCurrent();
  d_->bof = d_->eof = false;
}

bool View::eof() const {
  d_->ensure();
  // An empty list counts as both eof and bof whatever the flags say.
  return d_->list.empty() || d_->eof;
}

bool View::bof() const {
  d_->ensure();
  return d_->list.empty() || d_->bof;
}

int View::recordCount() const {
  d_->ensure();
  return int(d_->list.size());
}

bool View::hasRecord() const {
  // A row being inserted or edited counts as a record even when the list is empty.
  if (d_->state != State::Browse) return true;
  d_->ensure();
  return !d_->list.empty();
}

qint64 View::currentId() const {
  switch (d_->state) {
    case State::Edit:
      return d_->editId;
    case State::Insert: {
      const TablePrivate* tp = d_->t();
      // While inserting, the ID is the buffer's AutoInc cell when it holds an integer; otherwise
      // 0.
      if (tp && tp->autoInc >= 0 && d_->buffer[std::size_t(tp->autoInc)].index() == 1)
        return std::get<1>(d_->buffer[std::size_t(tp->autoInc)]);
      return 0;
    }
    default:
      d_->ensure();
      return d_->curId;
  }
}

bool View::locate(const QString& fields, const QVariantList& values) {
  TablePrivate* tp = d_->t();
  if (!tp) return d_->fail(nullptr, QStringLiteral("the table is gone"));
  if (!d_->browseMode()) return false;
  // Errors here set only `lastError`; a row that is not found returns false and leaves both
  // `lastError` and the position unchanged.
  const QStringList names = fields.split(u';');
  if (names.size() != values.size())
    return d_->fail(nullptr, QStringLiteral("locate: %1 fields but %2 values").arg(names.size()).arg(values.size()));
  std::vector<int> index;
  std::vector<Cell> keys;
  for (qsizetype i = 0; i < names.size(); ++i) {
    const int f = fieldIndex(tp->schema, names[i].trimmed());
    if (f < 0) return d_->fail(nullptr, QStringLiteral("locate: no field \"%1\"").arg(names[i].trimmed()));
    Cell key;
    QString why;
    // A value the field cannot hold matches no row.
    if (!detail::toCell(tp->schema[std::size_t(f)], values[i], detail::Conversion::Match, &key, &why))
      return d_->fail(nullptr, why);
    index.push_back(f);
    keys.push_back(std::move(key));
  }
  d_->ensure();
  auto compareKey = [&](const Row* r) {
    for (std::size_t i = 0; i < index.size(); ++i) {
      const int c = detail::compareCells(r->cells[std::size_t(index[i])], keys[i]);
      if (c != 0) return c;
    }
    return 0;
  };
  const auto& list = d_->list;
  qsizetype found = -1;
  // When the key fields equal the leading order fields in the same order, the list is sorted by
  // them and binary search finds the first match, e.g. order [name, age] with key "name"; key
  // "age" alone scans.
  if (index.size() <= d_->order.size() && std::equal(index.begin(), index.end(), d_->order.begin())) {
    // The key is a prefix of the order: binary search.
    const auto it = std::lower_bound(list.begin(), list.end(), 0,
                                     [&](const Row* r, int) { return compareKey(r) < 0; });
    if (it != list.end() && compareKey(*it) == 0) found = it - list.begin();
  } else if (d_->order.empty() && index.size() == 1 && index[0] == tp->autoInc && keys[0].index() == 1) {
    const qint64 id = std::get<1>(keys[0]);
    const auto it = std::lower_bound(list.begin(), list.end(), id,
                                     [](const Row* r, qint64 v) { return r->id < v; });
    if (it != list.end() && (*it)->id == id) found = it - list.begin();
  } else {
    // Any other key takes the first match in view order.
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (compareKey(list[i]) == 0) {
        found = qsizetype(i);
        break;
      }
    }
  }
  if (found < 0) return false;
  d_->cur = found;
  d_->syncCurrent();
  // A found row clears both bof and eof.
  d_->bof = d_->eof = false;
  return true;
}

RowRef View::rowAt(int position) const {
  d_->ensure();
  // A missing table or an out-of-range position gives a RowRef with no row.
  if (!d_->table || position < 0 || std::size_t(position) >= d_->list.size()) return RowRef(d_->table, nullptr);
  return RowRef(d_->table, d_->list[std::size_t(position)]);
}

int View::lowerBound(const QString& fields, const QVariantList& values) const {
  return d_->bound(fields, values, false);
}

int View::upperBound(const QString& fields, const QVariantList& values) const {
  return d_->bound(fields, values, true);
}

int ViewPrivate::bound(const QString& fields, const QVariantList& values, bool upper) {
  TablePrivate* tp = t();
  if (!tp) return -1;
  const QStringList names = fields.split(u';');
  // The fields must be a prefix of the view's order in the same positions; any mismatch, a count
  // difference or a failed conversion returns -1 without setting `lastError`.
  if (names.size() != values.size() || std::size_t(names.size()) > order.size()) return -1;
  std::vector<Cell> keys;
  for (qsizetype i = 0; i < names.size(); ++i) {
    const int f = fieldIndex(tp->schema, names[i].trimmed());
    if (f < 0 || f != order[std::size_t(i)]) return -1;
    Cell key;
    QString why;
    if (!detail::toCell(tp->schema[std::size_t(f)], values[i], detail::Conversion::Match, &key, &why)) return -1;
    keys.push_back(std::move(key));
  }
  ensure();
  auto compareKey = [&](const Row* r) {
    for (std::size_t i = 0; i < keys.size(); ++i)
      if (const int c = detail::compareCells(r->cells[std::size_t(order[i])], keys[i])) return c;
    return 0;
  };
  // Lower gives the first row not below the key, upper the first row above it, e.g. names [Ann,
  // Bob, Bob, Cy] with key Bob give 1 and 3.
  const auto it = upper ? std::partition_point(list.begin(), list.end(), [&](const Row* r) { return compareKey(r) <= 0; })
                        : std::partition_point(list.begin(), list.end(), [&](const Row* r) { return compareKey(r) < 0; });
  return int(it - list.begin());
}

QVariant View::value(const QString& field) const {
  const Field* def = nullptr;
  const Cell* c = d_->cellOf(field, &def);
  return c ? detail::toVariant(*def, *c) : QVariant();
}

QString View::text(const QString& field) const { return value(field).toString(); }

qint64 View::integer(const QString& field) const {
  const Cell* c = d_->cellOf(field);
  if (!c) return 0;
  if (c->index() == 1) return std::get<1>(*c);
  qint64 v = 0;
  // A text cell is parsed after trimming, so " 42 " gives 42; anything else gives 0.
  if (c->index() == 2 && detail::parseInteger(std::get<2>(*c).trimmed(), &v)) return v;
  return 0;
}

bool View::boolean(const QString& field) const {
  const Cell* c = d_->cellOf(field);
  // Only a nonzero integer cell is true; text such as "1" is false.
  return c && c->index() == 1 && std::get<1>(*c) != 0;
}

bool View::isNull(const QString& field) const {
  const Cell* c = d_->cellOf(field);
  // A missing cell (an unknown field or no current row) counts as null.
  return !c || detail::isNull(*c);
}

bool View::append() {
  TablePrivate* tp = d_->t();
  if (!tp || !tp->open) return d_->fail(nullptr, QStringLiteral("the table is not open"));
  if (!d_->browseMode()) return false;
  // A pending edit is posted first; the new row starts as default cells, which the onNewRecord
  // handler may fill.
  d_->buffer.assign(tp->schema.size(), Cell());
  d_->editId = 0;
  d_->state = State::Insert;
  if (auto handler = tp->q->onNewRecord) handler(*this);
  return true;
}

bool View::edit() {
  // Already editing or inserting: the buffer is kept as it is.
  if (d_->state != State::Browse) return true;
  TablePrivate* tp = d_->t();
  if (!tp || !tp->open) return d_->fail(nullptr, QStringLiteral("the table is not open"));
  const Row* r = d_->currentRow();
  if (!r) return d_->fail(nullptr, QStringLiteral("there is no row to edit"));
  d_->buffer = r->cells;
  d_->editId = r->id;
  d_->state = State::Edit;
  return true;
}

bool View::setValue(const QString& field, const QVariant& value, QString* error) {
  TablePrivate* tp = d_->t();
  if (!tp) return d_->fail(error, QStringLiteral("the table is gone"));
  if (d_->state == State::Browse)
    return d_->fail(error, QStringLiteral("cannot set %1: the row is not being edited").arg(field));
  const int f = fieldIndex(tp->schema, field);
  if (f < 0) return d_->fail(error, QStringLiteral("no field \"%1\"").arg(field));
  const Field& def = tp->schema[std::size_t(f)];
  // The AutoInc value may be set only on a new row.
  if (def.type == FieldType::AutoInc && d_->state != State::Insert)
    return d_->fail(error, QStringLiteral("the ID of a stored row cannot change"));
  Cell cell;
  QString why;
  // The value goes only into the buffer; nothing is written until post.
  if (!detail::toCell(def, value, detail::Conversion::Store, &cell, &why)) return d_->fail(error, why);
  d_->buffer[std::size_t(f)] = std::move(cell);
  return true;
}

bool View::post(QString* error) {
  if (d_->state == State::Browse) return d_->fail(error, QStringLiteral("there is no change to post"));
  // Guards against the onBeforePost handler calling post again.
  if (d_->posting) return d_->fail(error, QStringLiteral("a post is already running"));
  TablePrivate* tp = d_->t();
  if (!tp || !tp->open) return d_->fail(error, QStringLiteral("the table is not open"));
  if (auto handler = tp->q->onBeforePost) {
    d_->posting = true;
    QString veto;
    const bool accepted = handler(*this, &veto);
    d_->posting = false;
    // A handler that called cancel has put the view back in Browse, which is reported as a
    // cancelled change.
    if (d_->state == State::Browse) return d_->fail(error, QStringLiteral("the change was cancelled"));
    if (!accepted) return d_->fail(error, veto.isEmpty() ? QStringLiteral("the change was refused") : veto);
  }
  QString why;
  if (d_->state == State::Insert) {
    qint64 id = 0;
    // On failure the view stays in Insert with its buffer, so the values can be fixed and posted
    // again.
    if (!tp->insertRow(d_->buffer, &id, &why)) return d_->fail(error, why);
    d_->state = State::Browse;
    d_->buffer.clear();
    // A visible new row becomes current; with a stale or pending list only its ID is set, and the
    // next rebuild or merge finds its place.
    if (const Row* r = tp->find(id); r && d_->matches(r)) {
      d_->curId = id;
      if (!d_->stale() && !d_->pending()) {
        const qsizetype pos = d_->position(r);
        if (pos >= 0) d_->cur = pos;
      }
    }
  } else {
    // An edited row deleted meanwhile fails and leaves the view in Edit.
    const Row* r = tp->find(d_->editId);
    if (!r) return d_->fail(error, QStringLiteral("%1: the row was deleted").arg(tp->display()));
    // An unchanged buffer writes nothing.
    if (r->cells != d_->buffer && !tp->updateRow(d_->editId, d_->buffer, &why)) return d_->fail(error, why);
    d_->state = State::Browse;
    d_->buffer.clear();
    d_->editId = 0;
  }
  d_->bof = d_->eof = false;
  d_->lastError.clear();
  return true;
}

void View::cancel() {
  // The buffer is dropped without any write, and the list is not touched.
  d_->state = State::Browse;
  d_->buffer.clear();
  d_->editId = 0;
}

bool View::remove(QString* error) {
  // A row being inserted was never stored, so removing it just discards it; an edit in progress is
  // discarded and then the stored current row is deleted.
  if (d_->state == State::Insert) {
    cancel();
    return true;
  }
  if (d_->state == State::Edit) cancel();
  TablePrivate* tp = d_->t();
  if (!tp || !tp->open) return d_->fail(error, QStringLiteral("the table is not open"));
  const Row* r = d_->currentRow();
  if (!r) return d_->fail(error, QStringLiteral("there is no row to delete"));
  QString why;
  if (!tp->removeRow(r->id, &why)) return d_->fail(error, why);
  return true;
}

View::State View::state() const { return d_->state; }

QString View::lastError() const { return d_->lastError; }

}  // namespace lv::dataset
