// The six catalogue windows: loading, sorting, same-size search and the Change answer. The
// families differ only in the traits below; the procedures are shared.
#include <cmath>
#include <limits>
#include <vector>

#include "girderkit/gk_messages.h"
#include "gk_catalog_file.h"

// These are null until the library's entry creates the windows on attach, and null again after
// detach.
CAngleCatalog* pAngleCatalog = nullptr;
CChannelCatalog* pChannelCatalog = nullptr;
CPipeCatalog* pPipeCatalog = nullptr;
CSBeamCatalog* pSBeamCatalog = nullptr;
CTubingCatalog* pTubingCatalog = nullptr;
CWBeamCatalog* pWBeamCatalog = nullptr;

namespace {

// Crossed also reports whether the first two values matched the other way round, and Pipe can
// compare by inside diameter. Any leaves out the size test in Change, while FindSameSize still
// applies it.
enum class Match { Crossed, Pipe, Any };  // how Change and FindSameSize compare sizes

// What the shared procedures need to know of a family: its file, the exact number of fields in a
// line, the index of the scale factor, the way of matching, and the designation keys in order of
// priority for the default sort.
template <class Record>
struct Traits;

template <>
struct Traits<Nrv_AngleProperties> {
  static constexpr const char* kFile = "zqAngles.txt";
  static constexpr int kFields = 16;
  // The fields of a line fill values 0 to 15, so index 16 is the scale factor, which the file does
  // not supply.
  static constexpr int kScale = 16;
  static constexpr Match kMatch = Match::Crossed;
  static std::vector<int> designation() { return {0, 1, 2}; }
  static double storedScale(const Nrv_AngleProperties& r) { return r.values[kScale]; }
};
template <>
struct Traits<Nrv_TubingProperties> {
  static constexpr const char* kFile = "zqTubing.txt";
  static constexpr int kFields = 14;
  static constexpr int kScale = 14;
  static constexpr Match kMatch = Match::Crossed;
  static std::vector<int> designation() { return {0, 1}; }
  static double storedScale(const Nrv_TubingProperties& r) { return r[kScale]; }
};
template <>
struct Traits<Nrv_SBeamProperties> {
  static constexpr const char* kFile = "zqSBeams.txt";
  static constexpr int kFields = 26;
  static constexpr int kScale = 26;
  static constexpr Match kMatch = Match::Any;
  static std::vector<int> designation() { return {0, 1}; }
  static double storedScale(const Nrv_SBeamProperties& r) { return r[kScale]; }
};
template <>
struct Traits<Nrv_ChannelProperties> {
  static constexpr const char* kFile = "zqChannel.txt";
  static constexpr int kFields = 19;
  static constexpr int kScale = 19;
  static constexpr Match kMatch = Match::Any;
  static std::vector<int> designation() { return {0, 1}; }
  static double storedScale(const Nrv_ChannelProperties& r) { return r[kScale]; }
};
template <>
struct Traits<Nrv_WBeamProperties> {
  static constexpr const char* kFile = "zqWBeams.txt";
  static constexpr int kFields = 24;
  static constexpr int kScale = 24;
  static constexpr Match kMatch = Match::Any;
  // Index 26 lies past the 24 fields of a line and past the scale factor, so this key is not one
  // of the values read from the file.
  static std::vector<int> designation() { return {0, 26, 1}; }
  static double storedScale(const Nrv_WBeamProperties& r) { return r[kScale]; }
};
template <>
struct Traits<Nrv_PipeProperties> {
  static constexpr const char* kFile = "zqPipe.txt";
  static constexpr int kFields = 11;
  static constexpr int kScale = 11;
  static constexpr Match kMatch = Match::Pipe;
  // With no designation keys, loading sorts by column 0, and a sort by -1 leaves the remembered
  // keys as they are.
  static std::vector<int> designation() { return {}; }
  // The strength is a member of its own, so the array is one place behind the value index: scale
  // index 11 is values[10].
  static double storedScale(const Nrv_PipeProperties& r) { return r.values[kScale - 1]; }
};

template <class Record>
void fill(Record& r, const CStringArray& pieces) {
  for (int i = 0; i < pieces.GetSize(); ++i) r.setValue(i, gk::FieldValue(pieces[i]));
}
template <>
void fill(Nrv_PipeProperties& r, const CStringArray& pieces) {
  // The first field of a pipe line is text and is kept as it stands; only the fields from 1 on go
  // through atof.
  r.strength = pieces[0];
  for (int i = 1; i < pieces.GetSize(); ++i) r.setValue(i, gk::FieldValue(pieces[i]));
}

// Brings the three forms of the records' sameSize under one call. The constexpr branches keep a
// form that the record does not offer from being compiled. Only Crossed can set swapped, so it is
// cleared first for the others.
template <class Record>
bool sameSize(Record& candidate, const Record& shape, int& swapped, bool byInsideDiameter) {
  swapped = 0;
  if constexpr (Traits<Record>::kMatch == Match::Crossed) return candidate.sameSize(shape, swapped) != FALSE;
  else if constexpr (Traits<Record>::kMatch == Match::Pipe) return candidate.sameSize(shape, byInsideDiameter) != FALSE;
  else return candidate.sameSize(shape) != FALSE;
}

template <class Catalog>
BOOL loadCatalog(Catalog& c) {
  using Record = std::remove_reference_t<decltype(c.m_catalog[0])>;
  // A catalogue that holds records is kept, so the file is not read again. An empty one is tried
  // at each call, also after a failed open.
  if (c.m_catalog.GetSize() > 0) return TRUE;
  c.m_catalog.RemoveAll();
  bool opened = gk::ReadCatalogFile(Traits<Record>::kFile, Traits<Record>::kFields, [&](const CStringArray& pieces) {
    Record r;
    fill(r, pieces);
    c.m_catalog.Add(r);
  });
  if (!opened) return FALSE;
  // The value -1 asks for designation order. The initial flag keeps the directions set by the
  // constructor, where a later sort would work them out from the records.
  c.SortCatalog(Traits<Record>::designation().empty() ? 0 : -1, TRUE);
  return TRUE;
}

// Puts the requested key in front of the remembered ones, settles the directions and orders the
// records in place. m_sortColumns and m_sortDescending run in parallel, so whatever is inserted in
// or cut from one must be done to the other.
template <class Catalog>
void sortCatalog(Catalog& c, int column, BOOL initial) {
  using Record = std::remove_reference_t<decltype(c.m_catalog[0])>;
  const std::vector<int> keys = Traits<Record>::designation();
  auto& cols = c.m_sortColumns;
  auto& desc = c.m_sortDescending;
  if (column == -1) {
    bool inFront = true;
    // Angle and tubing count their keys in front when the first one is; the beams need all.
    std::size_t needed = Traits<Record>::kMatch == Match::Crossed ? 1 : keys.size();
    for (std::size_t k = 0; k < needed && k < keys.size(); ++k)
      if (int(k) >= cols.GetSize() || cols[int(k)] != keys[k]) inFront = false;
    if (!inFront && !keys.empty()) {
      // Going from last to first leaves the keys in their own order. For W beams {0, 1, 2} becomes
      // {0, 26, 1, 0, 1, 2}, and the cut below leaves {0, 26, 1}.
      for (std::size_t k = keys.size(); k-- > 0;) {
        cols.InsertAt(0, WORD(keys[k]));
        desc.InsertAt(0, WORD(1));
      }
    }
  } else if (cols.GetSize() == 0 || column != cols[0]) {
    // The older keys move back and serve as tie breakers: column 5 after {0, 1, 2} gives {5, 0,
    // 1}. A column already in front is not inserted again.
    cols.InsertAt(0, WORD(column));
    desc.InsertAt(0, WORD(1));
  }
  // Three keys is the limit because bestKeys and v below have room for three values; the numbers
  // must change together.
  if (cols.GetSize() > 3) cols.RemoveAt(3, cols.GetSize() - 3);
  if (desc.GetSize() > 3) desc.RemoveAt(3, desc.GetSize() - 3);

  const int count = c.m_catalog.GetSize();
  if (count == 0) return;
  // A repeated sort turns the order round. The first and last records show how the front key runs
  // now, and the flag takes the opposite: with 4 first and 12 last it becomes 1, descending. Equal
  // ends give ascending.
  if (!initial) {
    double first = c.m_catalog[0].getValue(cols[0], FALSE);
    double last = c.m_catalog[count - 1].getValue(cols[0], FALSE);
    WORD flag = last > first ? 1 : 0;
    desc[0] = flag;
    // The designation keys turn together, while after a sort by one column the older keys keep
    // their directions.
    if (column == -1)
      for (std::size_t k = 1; k < keys.size() && int(k) < desc.GetSize(); ++k) desc[int(k)] = flag;
  }

  const int nKeys = cols.GetSize();
  auto keyValues = [&](int i, double* out) {
    for (int k = 0; k < nKeys; ++k) out[k] = c.m_catalog[i].getValue(cols[k], FALSE);
  };
  // A selection sort, which exchanges the winner with the record at i. It is not stable: in
  // ascending order 2a, 2b, 1 becomes 1, 2b, 2a.
  for (int i = 0; i < count; ++i) {
    int best = i;
    double bestKeys[3] = {0, 0, 0};
    keyValues(i, bestKeys);
    for (int j = i + 1; j < count; ++j) {
      double v[3] = {0, 0, 0};
      keyValues(j, v);
      int k = 0;
      while (k < nKeys && v[k] == bestKeys[k]) ++k;
      // Records equal on every key are passed over here, before k is used as an index into desc,
      // where it would be one too far.
      if (k == nKeys) continue;
      bool wins = desc[k] ? v[k] > bestKeys[k] : v[k] < bestKeys[k];
      if (wins) {
        best = j;
        for (int m = 0; m < nKeys; ++m) bestKeys[m] = v[m];
      }
    }
    if (best != i) {
      Record temp(c.m_catalog[i]);
      c.m_catalog[i] = c.m_catalog[best];
      c.m_catalog[best] = temp;
    }
  }
}

template <class Catalog, class Record>
int findSameSize(Catalog& c, const Record& shape) {
  // The result can be ignored, since a failed load leaves the catalogue empty and the search gives
  // -1. An index found here holds only until the next sort, which moves the records.
  c.LoadCatalog();
  for (int i = 0; i < c.m_catalog.GetSize(); ++i) {
    int swapped = 0;
    if (sameSize(c.m_catalog[i], shape, swapped, false)) return i;
  }
  return -1;
}

// Moves one value of the caller's record by delta and replaces the record with the catalogue shape
// nearest to that target. The shape itself takes part, so a small step may change nothing: from 4
// with delta 0.25, a choice of 4 and 5 gives distances 0.25 and 0.75, and 4 stays. The answer is 1
// in every case, so the caller can tell a failure only by the unchanged record.
template <class Catalog, class Record, class Args>
LRESULT change(Catalog& c, const Args* a, Record* r) {
  if (!a || !r) return 1;
  const double target = r->getValue(a->valueIndex, FALSE) + a->delta;
  Record probe(*r);
  c.LoadCatalog();
  int best = -1;
  double bestDistance = std::numeric_limits<double>::max();
  int bestSwapped = 0;
  for (int i = 0; i < c.m_catalog.GetSize(); ++i) {
    Record& candidate = c.m_catalog[i];
    const double v = candidate.getValue(a->valueIndex, FALSE);
    int swapped = 0;
    if constexpr (Traits<Record>::kMatch != Match::Any) {
      // The probe takes over the candidate's own value at the changed index, so a difference there
      // does not rule the candidate out; the rest of the size must still match. Index 3 is the
      // pipe's inside diameter.
      probe.setValue(a->valueIndex, v);
      if (!sameSize(candidate, probe, swapped, a->valueIndex == 3)) continue;
    }
    const double distance = std::fabs(v - target);
    // The strict comparison keeps the first of two equally near shapes, so the current sort order
    // decides a tie.
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
      bestSwapped = swapped;
    }
  }
  if (best < 0) return 1;
  // The caller's scale factor is the caller's: the catalogue knows none.
  const double scale = Traits<Record>::storedScale(*r);
  *r = c.m_catalog[best];
  r->setValue(Traits<Record>::kScale, scale);
  // The match was found with the first two values exchanged, so they are turned back to the
  // caller's way round: a 3 by 4 shape matched by a listed 4 by 3 comes back as 3 by 4.
  if (bestSwapped) {
    double first = r->getValue(0, FALSE);
    r->setValue(0, r->getValue(1, FALSE));
    r->setValue(1, first);
  }
  return 1;
}

}  // namespace

// Writes out the members of one catalogue window, which start with sort keys 0, 1, 2 and the given
// directions. OnChange casts the message parameters straight to pointers and alters the record in
// place, so both must point to live objects of this family's types.
#define GIRDERKIT_CATALOG_IMPL(name, record, args, changeMsg, directions)                                   \
  name::name() {                                                                                             \
    for (WORD k : {0, 1, 2}) m_sortColumns.Add(k);                                                           \
    for (WORD d : directions) m_sortDescending.Add(d);                                                       \
  }                                                                                                          \
  name::~name() = default;                                                                                   \
  BOOL name::LoadCatalog() { return loadCatalog(*this); }                                                    \
  void name::SortCatalog(int column, BOOL initial) { sortCatalog(*this, column, initial); }                 \
  int name::FindSameSize(const record& shape) { return findSameSize(*this, shape); }                        \
  LRESULT name::OnChange(WPARAM w, LPARAM l) {                                                               \
    return change(*this, reinterpret_cast<const args*>(w), reinterpret_cast<record*>(l));                  \
  }                                                                                                          \
  BEGIN_MESSAGE_MAP(name, CWnd)                                                                              \
  ON_REGISTERED_MESSAGE(changeMsg, OnChange)                                                                 \
  END_MESSAGE_MAP()

// The lists need names of their own because braces do not protect commas in a macro call; written
// out there, they would count as three arguments.
#define GK_DESCENDING {WORD(1), WORD(1), WORD(1)}
#define GK_ASCENDING {WORD(0), WORD(0), WORD(0)}
GIRDERKIT_CATALOG_IMPL(CAngleCatalog, Nrv_AngleProperties, Nrv_AngleArgs, nMsgChangeAngle, GK_DESCENDING)
GIRDERKIT_CATALOG_IMPL(CChannelCatalog, Nrv_ChannelProperties, Nrv_ChannelArgs, nMsgChangeChannel, GK_DESCENDING)
GIRDERKIT_CATALOG_IMPL(CPipeCatalog, Nrv_PipeProperties, Nrv_PipeArgs, nMsgChangePipe, GK_ASCENDING)
GIRDERKIT_CATALOG_IMPL(CSBeamCatalog, Nrv_SBeamProperties, Nrv_SBeamArgs, nMsgChangeSBeam, GK_DESCENDING)
GIRDERKIT_CATALOG_IMPL(CTubingCatalog, Nrv_TubingProperties, Nrv_TubingArgs, nMsgChangeTubing, GK_DESCENDING)
GIRDERKIT_CATALOG_IMPL(CWBeamCatalog, Nrv_WBeamProperties, Nrv_WBeamArgs, nMsgChangeWBeam, GK_DESCENDING)
