// Catalogue files, sort orders and the Change answer of the catalogue windows.
#include "libs/girderkit/gk_fixture.h"
#include "nrvutil/nrv_registry.h"

namespace {

class GkCatalog : public GirderkitFixture {};

// One complete tubing line of 14 fields, read back as values 0 to 13. Value 14 is not in the file:
// it is the scale of the record.
const char* const kTube = "6,4,0.25,17.08,5.02,23.8,7.93,9.9,2.18,12.4,6.22,7.38,1.57,26.8";

// FALSE asks for the values as stored; TRUE would multiply by the record's scale where a value
// depends on it.
std::vector<double> values(const Nrv_TubingProperties& t, int count = 14) {
  std::vector<double> v;
  for (int i = 0; i < count; ++i) v.push_back(t.getValue(i, FALSE));
  return v;
}

// The cases fit one rule: fields are counted up to the first empty one, and that count must be 14.
// So text after ",," does no harm behind a full line, while "6,,4" stops after one field and gives
// no record.
TEST_F(GkCatalog, LinesOfExactlyTheFieldCountBecomeRecords) {
  struct Case {
    std::string line;
    int records;
  };
  const std::string tube = kTube;
  const Case cases[] = {
      {tube, 1},
      {tube + ",", 1},
      {tube + ",,more,text", 1},
      {"6,,4,0.25,17.08,5.02,23.8,7.93,9.9,2.18,12.4,6.22,7.38,1.57,26.8", 0},
      {"6,4,0.25", 0},
      {tube + ",99", 0},
      {"", 0},
      {"a,b,c,d,e,f,g,h,i,j,k,l,m,n", 1},  // a heading of 14 words: a record of zeros
      {"Size,Wall,Weight", 0},
  };
  for (const Case& c : cases) {
    // A catalogue that holds records is not read again, so each case needs an empty one.
    reload();
    write("zqTubing.txt", c.line + "\r\n");
    ASSERT_TRUE(pTubingCatalog->LoadCatalog()) << c.line;
    EXPECT_EQ(pTubingCatalog->m_catalog.GetSize(), c.records) << c.line;
  }
  reload();
  write("zqTubing.txt", std::string(kTube));  // no line end after the last line
  ASSERT_TRUE(pTubingCatalog->LoadCatalog());
  ASSERT_EQ(pTubingCatalog->m_catalog.GetSize(), 1);
  const Nrv_TubingProperties& t = pTubingCatalog->m_catalog[0];
  EXPECT_EQ(values(t), (std::vector<double>{6, 4, 0.25, 17.08, 5.02, 23.8, 7.93, 9.9, 2.18, 12.4, 6.22, 7.38, 1.57, 26.8}));
  // The scale starts at 1 for a record that comes from a file.
  EXPECT_EQ(t.getValue(14, FALSE), 1.0);
}

TEST_F(GkCatalog, NumericFieldsReadAsAtofDoes) {
  // Leading blanks are skipped and reading stops at the first character that is no part of a
  // number: "  6in" gives 6, "4e0" gives 4 and "x" gives 0.
  write("zqTubing.txt", "  6in,4e0,x,1,2,3,4,5,6,7,8,9,10,11\n");
  ASSERT_TRUE(pTubingCatalog->LoadCatalog());
  ASSERT_EQ(pTubingCatalog->m_catalog.GetSize(), 1);
  EXPECT_EQ(values(pTubingCatalog->m_catalog[0], 4), (std::vector<double>{6, 4, 0, 1}));
}

TEST_F(GkCatalog, PipeStrengthIsTheWholeFirstField) {
  write("zqPipe.txt", "Extra,2,2.375,1.939,0.218,5.02,1.48,0.868,0.731,0.766,80\n"
                      "Extra ,3,3.5,2.9,0.3,10.25,3.02,3.89,2.23,1.14,80\n");
  ASSERT_TRUE(pPipeCatalog->LoadCatalog());
  ASSERT_EQ(pPipeCatalog->m_catalog.GetSize(), 2);
  // The display order of the two records is not assumed here. The strength is kept as text outside
  // values, so values[0] is the second field of the line, 2 for the first pipe and 3 for the
  // other.
  const Nrv_PipeProperties& extra = pPipeCatalog->m_catalog[0].values[0] == 2 ? pPipeCatalog->m_catalog[0] : pPipeCatalog->m_catalog[1];
  const Nrv_PipeProperties& spaced = &extra == &pPipeCatalog->m_catalog[0] ? pPipeCatalog->m_catalog[1] : pPipeCatalog->m_catalog[0];
  EXPECT_EQ(extra.getValue(0, FALSE), 1.0);
  EXPECT_EQ(extra.getValue(10, FALSE), 80.0);
  EXPECT_EQ(extra.getValue(11, FALSE), 1.0);
  EXPECT_EQ(spaced.getStrength(), "Extra ");
  // The blank at the end makes "Extra " a different strength from "Extra", so it gets 0 where the
  // known name gets 1.
  EXPECT_EQ(spaced.getValue(0, FALSE), 0.0);
}

TEST_F(GkCatalog, MissingFileIsTriedAgainAndAnEmptyFileCountsAsRead) {
  EXPECT_FALSE(pAngleCatalog->LoadCatalog());
  EXPECT_EQ(pAngleCatalog->FindSameSize(Nrv_AngleProperties()), -1);
  // Reading an empty file succeeds but leaves no records, and this does not block a later read:
  // the line written next is picked up by the next load.
  write("zqAngles.txt", "");
  EXPECT_TRUE(pAngleCatalog->LoadCatalog());
  EXPECT_EQ(pAngleCatalog->m_catalog.GetSize(), 0);
  write("zqAngles.txt", "4,4,0.5,0.875,12.8,3.75,5.56,1.97,1.22,1.18,5.56,1.97,1.22,1.18,0.782,1\n");
  EXPECT_TRUE(pAngleCatalog->LoadCatalog());
  EXPECT_EQ(pAngleCatalog->m_catalog.GetSize(), 1);
  write("zqAngles.txt", "");
  EXPECT_TRUE(pAngleCatalog->LoadCatalog());  // filled once: the file is not read again
  EXPECT_EQ(pAngleCatalog->m_catalog.GetSize(), 1);
}

TEST_F(GkCatalog, DataFilePathGetsOneBackslash) {
  // With nothing stored the default folder applies. It names no drive and is found on the
  // fixture's drive C, under PLANX/Steel.
  EXPECT_EQ(Gk_CatalogPath("zqPipe.txt"), "\\Planx\\steel\\zqPipe.txt");
  Nrv_Registry registry("Detail");
  // A separator is added just where the stored folder lacks one: "D:\steel" and "D:\steel\" lead
  // to the same path.
  for (auto [stored, path] : {std::pair{"D:\\steel", "D:\\steel\\zqPipe.txt"}, {"D:\\steel\\", "D:\\steel\\zqPipe.txt"},
                              {"", "\\zqPipe.txt"}}) {
    registry.WriteString("Settings", "DataFilePath", stored);
    EXPECT_EQ(Gk_CatalogPath("zqPipe.txt"), path) << stored;
  }
  // A catalogue elsewhere, named by drive letter.
  std::filesystem::create_directories(root_ / "other");
  // Drive D has to be mapped before the load below; the fixture's TearDown resets the drive roots.
  planx::fs::set_drive_root('D', (root_ / "other").string());
  std::ofstream(root_ / "other" / "zqPipe.txt") << "Standard,2,2.375,2.067,0.154,3.65,1.07,0.666,0.561,0.787,40\n";
  registry.WriteString("Settings", "DataFilePath", "D:\\");
  EXPECT_TRUE(pPipeCatalog->LoadCatalog());
  EXPECT_EQ(pPipeCatalog->m_catalog.GetSize(), 1);
}

// The designations of a catalogue in display order.
template <class Catalog>
std::vector<std::vector<double>> keys(Catalog* c, std::initializer_list<int> indexes) {
  std::vector<std::vector<double>> out;
  for (int i = 0; i < c->m_catalog.GetSize(); ++i) {
    std::vector<double> row;
    for (int k : indexes) row.push_back(c->m_catalog[i].getValue(k, FALSE));
    out.push_back(row);
  }
  return out;
}

// Compares neighbouring rows key by key. The first key that differs decides, later keys matter
// just for ties, and fully equal rows pass. There must be a direction for each index, as desc[k]
// is read without a check.
template <class Catalog>
bool sortedBy(Catalog* c, std::initializer_list<int> indexes, std::initializer_list<bool> descending) {
  auto rows = keys(c, indexes);
  std::vector<bool> desc(descending);
  for (std::size_t i = 1; i < rows.size(); ++i) {
    for (std::size_t k = 0; k < rows[i].size(); ++k) {
      if (rows[i][k] == rows[i - 1][k]) continue;
      // With a descending key, 5 after 3 makes both sides true and fails; 3 after 5 passes.
      if ((rows[i][k] > rows[i - 1][k]) == desc[k]) return false;
      break;
    }
  }
  return true;
}

TEST_F(GkCatalog, ShippedCataloguesAreSortedAfterLoading) {
  shipped();
  for (BOOL loaded : {pAngleCatalog->LoadCatalog(), pChannelCatalog->LoadCatalog(), pPipeCatalog->LoadCatalog(),
                      pSBeamCatalog->LoadCatalog(), pTubingCatalog->LoadCatalog(), pWBeamCatalog->LoadCatalog()})
    EXPECT_TRUE(loaded);
  // Every shipped line has its family's field count.
  auto lines = [this](const char* name) {
    // Counts blank lines too, so equal totals below mean that each line of the file became a
    // record.
    std::ifstream in(steel_ / name);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) ++n;
    return n;
  };
  EXPECT_EQ(pAngleCatalog->m_catalog.GetSize(), lines("zqAngles.txt"));
  EXPECT_EQ(pChannelCatalog->m_catalog.GetSize(), lines("zqChannel.txt"));
  EXPECT_EQ(pPipeCatalog->m_catalog.GetSize(), lines("zqPipe.txt"));
  EXPECT_EQ(pSBeamCatalog->m_catalog.GetSize(), lines("zqSBeams.txt"));
  EXPECT_EQ(pTubingCatalog->m_catalog.GetSize(), lines("zqTubing.txt"));
  EXPECT_EQ(pWBeamCatalog->m_catalog.GetSize(), lines("zqWBeams.txt"));
  EXPECT_GT(pWBeamCatalog->m_catalog.GetSize(), 20);
  EXPECT_TRUE(sortedBy(pAngleCatalog, {0, 1, 2}, {true, true, true}));
  EXPECT_TRUE(sortedBy(pChannelCatalog, {0, 1, 2}, {true, true, true}));
  EXPECT_TRUE(sortedBy(pPipeCatalog, {0, 1, 2}, {false, false, false}));
  EXPECT_TRUE(sortedBy(pSBeamCatalog, {0, 1, 2}, {true, true, true}));
  EXPECT_TRUE(sortedBy(pTubingCatalog, {0, 1, 2}, {true, true, true}));
  // Value 26 is the rounded flange width and ranks before the weight in value 1, unlike the other
  // families, which sort on values 0, 1 and 2.
  EXPECT_TRUE(sortedBy(pWBeamCatalog, {0, 26, 1}, {true, true, true}));
  // The 14-inch W shapes together, wider rounded flanges first, heavier first within them.
  std::vector<std::vector<double>> fourteen;
  for (auto& row : keys(pWBeamCatalog, {0, 26, 1}))
    if (row[0] == 14) fourteen.push_back(row);
  EXPECT_EQ(fourteen, (std::vector<std::vector<double>>{
                          {14, 15, 90}, {14, 10, 82}, {14, 10, 68}, {14, 8, 53}, {14, 8, 43}, {14, 7, 30}, {14, 5, 22}}));
  EXPECT_EQ(pWBeamCatalog->m_sortColumns.GetSize(), 3);
  EXPECT_EQ(pWBeamCatalog->m_sortColumns[1], 26);
}

// Widens the words to int so that the key order can be compared with a plain vector.
std::vector<int> columnsOf(const CWordArray& a) {
  std::vector<int> v;
  for (int i = 0; i < a.GetSize(); ++i) v.push_back(a[i]);
  return v;
}

TEST_F(GkCatalog, HeadingClicksMoveTheKeysAndAlternateTheDirection) {
  shipped();
  ASSERT_TRUE(pTubingCatalog->LoadCatalog());
  pTubingCatalog->SortCatalog(5, FALSE);
  // The direction is read back instead of assumed, because the first click chooses it from the
  // order the column is in at that moment.
  const bool firstDescending = pTubingCatalog->m_sortDescending[0] != 0;
  EXPECT_TRUE(sortedBy(pTubingCatalog, {5}, {firstDescending}));
  pTubingCatalog->SortCatalog(5, FALSE);
  EXPECT_NE(pTubingCatalog->m_sortDescending[0] != 0, firstDescending);
  EXPECT_TRUE(sortedBy(pTubingCatalog, {5}, {!firstDescending}));
  pTubingCatalog->SortCatalog(3, FALSE);
  // Three keys are kept, newest first. Column 5 turned 0, 1, 2 into 5, 0, 1, and the second click
  // on it changed just the direction; column 3 now goes in front and 1 drops out.
  EXPECT_EQ(columnsOf(pTubingCatalog->m_sortColumns), (std::vector<int>{3, 5, 0}));
  pTubingCatalog->SortCatalog(-1, FALSE);
  // A column of -1 brings the two dimensions back to the front in one direction. The newest other
  // key, 3, stays as the third and 5 drops out.
  EXPECT_EQ(columnsOf(pTubingCatalog->m_sortColumns), (std::vector<int>{0, 1, 3}));
  EXPECT_EQ(pTubingCatalog->m_sortDescending[0], pTubingCatalog->m_sortDescending[1]);
}

TEST_F(GkCatalog, AscendingColumnTurnsDescendingAndEqualEndsSortAscending) {
  // Ascending in value 3 after the load; equal first and last in value 4.
  write("zqTubing.txt", "6,4,0.25,1,7,0,0,0,0,0,0,0,0,0\n5,4,0.25,2,8,0,0,0,0,0,0,0,0,0\n4,4,0.25,3,7,0,0,0,0,0,0,0,0,0\n");
  ASSERT_TRUE(pTubingCatalog->LoadCatalog());
  // Loading sorts the first dimension downwards, 6, 5, 4, which leaves value 3 running upwards.
  EXPECT_EQ(keys(pTubingCatalog, {3}), (std::vector<std::vector<double>>{{1}, {2}, {3}}));
  pTubingCatalog->SortCatalog(3, FALSE);
  EXPECT_EQ(pTubingCatalog->m_sortDescending[0], 1);
  EXPECT_EQ(keys(pTubingCatalog, {3}), (std::vector<std::vector<double>>{{3}, {2}, {1}}));
  pTubingCatalog->SortCatalog(3, FALSE);
  EXPECT_EQ(keys(pTubingCatalog, {3}), (std::vector<std::vector<double>>{{1}, {2}, {3}}));
  // The rows now stand in order of value 3, so value 4 reads 7, 8, 7. Its ends are equal, which
  // does not count as ascending, and the sort goes upwards.
  pTubingCatalog->SortCatalog(4, FALSE);
  EXPECT_EQ(pTubingCatalog->m_sortDescending[0], 0);
  EXPECT_EQ(keys(pTubingCatalog, {4}), (std::vector<std::vector<double>>{{7}, {7}, {8}}));
}

TEST_F(GkCatalog, FindSameSizeCrossesAngleLegs) {
  shipped();
  Nrv_AngleProperties a;
  a.setValue(0, 3);
  a.setValue(1, 4);
  a.setValue(2, 0.25);
  // The query is 3 x 4, but the catalogue lists the larger leg first, so the match has to swap the
  // legs. The record found keeps its own order, 4 x 3.
  int i = pAngleCatalog->FindSameSize(a);
  ASSERT_GE(i, 0);
  EXPECT_EQ(pAngleCatalog->m_catalog[i].getValue(0, FALSE), 4);
  EXPECT_EQ(pAngleCatalog->m_catalog[i].getValue(1, FALSE), 3);
}

// Sets just the size and leaves value 3 at 0, so a weight after a Change shows that a catalogue
// record was copied in.
Nrv_TubingProperties tube(double a, double b, double t) {
  Nrv_TubingProperties r;
  r.setValue(0, a);
  r.setValue(1, b);
  r.setValue(2, t);
  return r;
}

TEST_F(GkCatalog, ChangeStepsToTheNearestCandidate) {
  // Display order after loading is 8 x 4 x 0.375, 6 x 4 x 0.5, 6 x 4 x 0.25, 4 x 6 x 0.375; the
  // fourth value tells the records apart.
  write("zqTubing.txt",
        "4,6,0.375,1,0,0,0,0,0,0,0,0,0,0\n6,4,0.5,2,0,0,0,0,0,0,0,0,0,0\n6,4,0.25,3,0,0,0,0,0,0,0,0,0,0\n"
        "8,4,0.375,4,0,0,0,0,0,0,0,0,0,0\n");
  struct Case {
    double a, b, t;
    int index;
    double delta;
    double wantA, wantB, wantT, wantWeight;
  };
  // The target is the current value plus delta. In the first case 0.25 + 0.1 = 0.35 lies nearest
  // to 0.375. In the second, 0.4375 is 0.0625 away from both 0.375 and 0.5, and 0.5 is displayed
  // earlier. In the fourth, 6 + 2 = 8 finds the 8 x 4 of equal thickness.
  const Case cases[] = {
      {6, 4, 0.25, 2, 0.1, 6, 4, 0.375, 1},      // the catalogued 4 x 6 comes back as 6 x 4
      {6, 4, 0.25, 2, 0.1875, 6, 4, 0.5, 2},     // a tie: the earlier record in display order
      {4, 6, 0.25, 2, 0.3, 4, 6, 0.5, 2},
      {6, 4, 0.375, 0, 2, 8, 4, 0.375, 4},       // stepping a dimension keeps thickness and the other one
      {7, 7, 0.25, 2, 0.1, 7, 7, 0.25, 0},       // no candidate: unchanged
  };
  for (const Case& c : cases) {
    Nrv_TubingProperties r = tube(c.a, c.b, c.t);
    Nrv_TubingArgs args{c.index, c.delta};
    // The record behind lParam is changed in place. The answer is 1 even when no candidate exists,
    // so the values have to be compared to see whether a step took place.
    EXPECT_EQ(pTubingCatalog->SendMessage(nMsgChangeTubing, reinterpret_cast<WPARAM>(&args), reinterpret_cast<LPARAM>(&r)), 1);
    EXPECT_EQ(values(r, 4), (std::vector<double>{c.wantA, c.wantB, c.wantT, c.wantWeight})) << c.a << "x" << c.b << " " << c.delta;
  }
}

TEST_F(GkCatalog, ChangeKeepsTheCallersScale) {
  write("zqTubing.txt", "6,4,0.5,2,0,0,0,0,0,0,0,0,0,0\n");
  write("zqAngles.txt", "4,4,0.5,0.875,12.8,3.75,5.56,1.97,1.22,1.18,5.56,1.97,1.22,1.18,0.782,1\n");
  Nrv_TubingProperties r = tube(6, 4, 0.25);
  r.setValue(14, 2.5);
  Nrv_TubingArgs ta{2, 0.25};
  pTubingCatalog->SendMessage(nMsgChangeTubing, reinterpret_cast<WPARAM>(&ta), reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r.getValue(2, FALSE), 0.5);
  EXPECT_EQ(r.getValue(14, FALSE), 2.5);
  // The new weight 2 is scaled by the caller's 2.5, not by the catalogue record's 1.
  EXPECT_EQ(r.getValue(3, TRUE), 5.0);

  Nrv_AngleProperties a;
  a.setValue(0, 4);
  a.setValue(1, 4);
  a.setValue(2, 0.25);
  // An angle line has 16 fields, so its scale follows at index 16, as it does at 14 for tubing.
  a.setValue(16, 0.5);
  Nrv_AngleArgs aa{2, 0.25};
  pAngleCatalog->SendMessage(nMsgChangeAngle, reinterpret_cast<WPARAM>(&aa), reinterpret_cast<LPARAM>(&a));
  EXPECT_EQ(a.getValue(2, FALSE), 0.5);
  EXPECT_EQ(a.getValue(16, FALSE), 0.5);
}

TEST_F(GkCatalog, ChangeOverOtherFamilies) {
  shipped();
  // S beams: the nearest nominal weight over every depth.
  Nrv_SBeamProperties s;
  s.setValue(0, 12);
  s.setValue(1, 31.8);
  // The target is 31.8 + 5 = 36.8, and 35 is the nearest catalogued weight.
  Nrv_SBeamArgs sa{1, 5};
  pSBeamCatalog->SendMessage(nMsgChangeSBeam, reinterpret_cast<WPARAM>(&sa), reinterpret_cast<LPARAM>(&s));
  EXPECT_EQ(s.getValue(0, FALSE), 12);
  EXPECT_EQ(s.getValue(1, FALSE), 35);
  // Pipes: strength steps within the nominal diameter; inside diameter over every strength.
  Nrv_PipeProperties p;
  p.setStrength("Standard");
  p.setValue(1, 2);
  p.setValue(3, 2.067);
  // For the strength, delta counts steps in the list of strengths: one step up from "Standard" is
  // "Extra". The nominal diameter 2 stays, so the inside diameter becomes 1.939.
  Nrv_PipeArgs pa{0, 1};
  pPipeCatalog->SendMessage(nMsgChangePipe, reinterpret_cast<WPARAM>(&pa), reinterpret_cast<LPARAM>(&p));
  EXPECT_EQ(p.getStrength(), "Extra");
  EXPECT_EQ(p.getValue(3, FALSE), 1.939);
  // Continues from the record just filled in: 1.939 - 0.5 = 1.439, nearest to 1.503. The strength
  // follows from that record.
  Nrv_PipeArgs byInside{3, -0.5};
  pPipeCatalog->SendMessage(nMsgChangePipe, reinterpret_cast<WPARAM>(&byInside), reinterpret_cast<LPARAM>(&p));
  EXPECT_EQ(p.getStrength(), "Double");
  EXPECT_EQ(p.getValue(3, FALSE), 1.503);
  // W beams by rounded flange width: the first record in display order with the nearest one.
  Nrv_WBeamProperties w;
  w.setValue(0, 18);
  w.setValue(1, 50);
  w.setValue(5, 7.495);
  // A width of about 7 plus 3 leads to 10. The 14-inch records with weights 82 and 68 both have
  // that width, and 82 is displayed first. Depth and weight are not held, so 18 x 50 becomes 14 x
  // 82.
  Nrv_WBeamArgs wa{26, 3};
  pWBeamCatalog->SendMessage(nMsgChangeWBeam, reinterpret_cast<WPARAM>(&wa), reinterpret_cast<LPARAM>(&w));
  EXPECT_EQ(w.getValue(26, FALSE), 10);
  EXPECT_EQ(w.getValue(0, FALSE), 14);
  EXPECT_EQ(w.getValue(1, FALSE), 82);
}

TEST_F(GkCatalog, ChangeReachesTheCatalogueThroughTheDesktop) {
  write("zqTubing.txt", "6,4,0.5,2,0,0,0,0,0,0,0,0,0,0\n");
  Nrv_TubingProperties r = tube(6, 4, 0.25);
  Nrv_TubingArgs a{2, 0.2};
  // The sender needs no pointer to the catalogue: the message goes down to all levels below the
  // desktop, limited to windows with a permanent CWnd object, and the tubing catalogue must be
  // among them.
  CWnd::SendMessageToDescendants(::GetDesktopWindow(), nMsgChangeTubing, reinterpret_cast<WPARAM>(&a),
                                 reinterpret_cast<LPARAM>(&r), TRUE, TRUE);
  EXPECT_EQ(r.getValue(2, FALSE), 0.5);
  // A missing catalogue leaves the record as it was.
  Nrv_AngleProperties angle;
  angle.setValue(0, 4);
  Nrv_AngleProperties before(angle);
  Nrv_AngleArgs aa{2, 0.2};
  // No angle file was written, so loading fails; the message is still answered with 1, and the
  // comparison with the copy taken beforehand is what shows that nothing changed.
  EXPECT_EQ(pAngleCatalog->SendMessage(nMsgChangeAngle, reinterpret_cast<WPARAM>(&aa), reinterpret_cast<LPARAM>(&angle)), 1);
  EXPECT_TRUE(angle == before);
}

}  // namespace
