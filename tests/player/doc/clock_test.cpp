#include <gmock/gmock.h>

#include <cmath>
#include <random>

#include "platform/time.h"
#include "player/doc/doc.h"

namespace reelpane {
namespace {

class DocClock : public testing::Test {
 protected:
  DocClock() {
    doc_->SetFrameRate(12);
    doc_->SetDuration(100);
  }
  ~DocClock() override { Time::SetClock(std::nullopt); }

  int FrameAt(double seconds) {
    doc_->AdvanceClock(seconds);
    return doc_->CurrentFrame();
  }

  CountedPtr<Doc> doc_ = MakeCounted<SpriteDoc>();
};

TEST_F(DocClock, StepsAtItsRateFromTheFirstTickEvenAfterWeeksOfUptime) {
  constexpr double kUptime = 3e6;
  const std::pair<double, int> ticks[] = {{0, 0}, {0.05, 0}, {0.09, 1}, {0.16, 1}, {0.17, 2}};
  for (const auto& [seconds, frame] : ticks) {
    Time::SetClock(kUptime + seconds);
    doc_->Tick(true);
    EXPECT_EQ(doc_->CurrentFrame(), frame) << seconds;
  }
}

TEST_F(DocClock, CatchesUpOnlyWhenTheBacklogGrows) {
  FrameAt(0);
  EXPECT_EQ(FrameAt(2.45), 1);
  EXPECT_EQ(FrameAt(2.46), 2);
  EXPECT_EQ(FrameAt(3.01), 36);
}

TEST_F(DocClock, SingleFramesNeverCatchUp) {
  doc_->SetChildMode(PlayMode::kSingleFrames);
  FrameAt(0);
  FrameAt(2);
  EXPECT_EQ(FrameAt(4), 2);
}

TEST_F(DocClock, TheTimeCanRunOnBetweenFrames) {
  doc_->SetChildMode(PlayMode::kBetweenFrames);
  for (const double seconds : {0.0, 0.03, 0.06}) {
    doc_->AdvanceClock(seconds);
    EXPECT_DOUBLE_EQ(doc_->CurrentTime(), seconds);
  }
  doc_->AdvanceClock(0.2);
  EXPECT_DOUBLE_EQ(doc_->CurrentTime(), 1.0 / 12);
}

TEST_F(DocClock, SkipsALongAbsence) {
  FrameAt(0);
  EXPECT_EQ(FrameAt(11), 0);
  EXPECT_EQ(FrameAt(11.1), 1);
}

TEST_F(DocClock, ContinuousModesFollowEveryTickAndReachChildDocuments) {
  const auto child = MakeCounted<SpriteDoc>();
  doc_->AddChildDoc(child.Get());
  doc_->SetChildMode(PlayMode::kContinuous);
  doc_->SetChildMode(static_cast<PlayMode>(7));
  EXPECT_EQ(child->GetPlayMode(), PlayMode::kContinuous);
  FrameAt(5);
  FrameAt(5.03125);
  EXPECT_EQ(doc_->CurrentTime(), 0.03125);
}

TEST_F(DocClock, StartsAgainAfterAResetOrFromAGivenTime) {
  FrameAt(0);
  FrameAt(0.1);
  doc_->Reset();
  doc_->Rewind();
  EXPECT_EQ(FrameAt(50), 0);
  doc_->SetStartTime(2);
  EXPECT_EQ(FrameAt(2.01), 24);
}

TEST_F(DocClock, TimeWrapsOnlyWhileLooping) {
  doc_->SetDuration(2);
  doc_->SetFrameLimit(19);
  for (const auto& [time, wrapped] : {std::pair{5.0, 1.0}, {-0.5, 1.5}, {-9.0, 0.0}, {2 - 1e-12, 0.0}}) {
    doc_->SetTime(time);
    EXPECT_DOUBLE_EQ(doc_->CurrentTime(), wrapped) << time;
  }
  EXPECT_EQ(doc_->GetLoopCount(), 1);
  doc_->Seek(-0.25);
  EXPECT_NEAR(doc_->CurrentTime(), 1.75, 1e-9);
  doc_->SetLoop(false);
  doc_->Reset();
  doc_->SetTime(5);
  EXPECT_EQ(doc_->CurrentTime(), 5);
}

// Where a looping timeline is a whole number of frames the wrap counts frames. Its result is that of the
// plain formula at every rate, length and time: on frame boundaries and either side of them, and far from
// zero.
TEST_F(DocClock, WrapsAsThePlainFormulaSaysAtAnyRateLengthAndTime) {
  const auto wrapped = [](double rate, double duration, double time) {
    const double frames = std::round(duration * rate);
    const bool inFrames = frames >= 1 && std::abs(duration * rate - frames) < 1e-6;
    const double passes = std::floor(inFrames ? std::floor(time * rate + 0.5) / frames : time / duration);
    const double left = time - std::max(passes, -1.0) * duration;
    return left > 0 ? left : 0.0;
  };
  std::mt19937 random(16);
  for (const double rate : {12.0, 1000.0 / 12, 29.97, 0.5}) {
    doc_->SetFrameRate(rate);
    for (const double frames :
         {1.0, 1 + 1e-7, 1 - 1e-7, 0.5, 2.0, 2.5, 3 - 1e-7, 7.0, 1e6, 0x1p52 + 2, 0x1p60}) {
      doc_->Reset();
      doc_->SetDuration(frames / rate);
      const double duration = doc_->GetDuration();
      for (int i = 0; i < 300; ++i) {
        const double boundary = std::floor(std::uniform_real_distribution(-40.0, 40.0)(random)) / rate;
        const double nearBy[] = {boundary, std::nextafter(boundary, -1e300), std::nextafter(boundary, 1e300),
                                 std::uniform_real_distribution(-1e9, 1e9)(random)};
        const double time = nearBy[i % 4];
        doc_->SetTime(time);
        ASSERT_EQ(doc_->CurrentTime(), wrapped(rate, duration, time)) << rate << " " << frames << " " << time;
      }
    }
  }
}

TEST_F(DocClock, PlayResumesWhereStopLeftOff) {
  doc_->SetTime(1);
  doc_->Stop();
  doc_->SetTime(3);
  doc_->Play();
  doc_->SetTime(3.5);
  EXPECT_EQ(doc_->CurrentFrame(), 18);
}

TEST_F(DocClock, FramesOutOfRangeWrap) {
  doc_->SetDuration(10.0 / 12);
  doc_->SetLoop(false);
  const std::pair<int, int> rows[] = {{-1, 9},  {25, 5},        {10, 10},      {20, 10},
                                      {-10, 0}, {INT32_MAX, 7}, {INT32_MIN, 2}};
  for (const auto& [asked, reached] : rows) {
    doc_->GotoFrame(asked);
    EXPECT_EQ(doc_->CurrentFrame(), reached) << asked;
  }
  doc_->PrevFrame(0);
  EXPECT_EQ(doc_->CurrentFrame(), 9);
  doc_->SetDuration(-1);
  doc_->GotoFrame(-5);
  EXPECT_EQ(doc_->CurrentFrame(), 0);
}

TEST_F(DocClock, LabelsAreFoundInChildDocumentsAfterItsOwn) {
  const auto child = MakeCounted<SpriteDoc>();
  child->SetDuration(1);
  doc_->AddChildDoc(child.Get());
  LabelRecord& inner = child->AddLabel("intro");
  inner.frame = 4;
  EXPECT_EQ(doc_->FindLabel("intro"), &inner);
  EXPECT_EQ(doc_->FindLabel("Intro"), nullptr);

  const LabelRecord& own = doc_->AddLabel("intro");
  EXPECT_EQ(doc_->FindLabel("intro"), &own);
  EXPECT_TRUE(doc_->GotoLabelId(inner.id));
  EXPECT_EQ(child->CurrentFrame(), 4);
  EXPECT_FALSE(doc_->GotoLabelId(Doc::NewLabelId()));
}

TEST_F(DocClock, ChildDocumentsKeepTheirOrderOfAdditionThroughRemovalsAndMoves) {
  std::vector<CountedPtr<Doc>> children;
  for (int i = 0; i < 40; ++i) {
    children.push_back(MakeCounted<SpriteDoc>());
    children.back()->AddLabel("any").frame = i;
    doc_->AddChildDoc(children.back().Get());
  }
  for (int i = 0; i < 40; ++i) {
    if (i % 5) children[i]->LeaveParentDoc();
  }
  doc_->AddChildDoc(children[10].Get());  // Back to the end.
  const auto other = MakeCounted<SpriteDoc>();
  other->AddChildDoc(children[25].Get());
  EXPECT_EQ(other->FindLabel("any"), children[25]->FindLabel("any"));

  // The first label found names the first child; taking it away shows the next.
  std::vector<int> order;
  while (const LabelRecord* first = doc_->FindLabel("any")) {
    order.push_back(first->frame);
    first->doc->LeaveParentDoc();
    ASSERT_LE(order.size(), 8u);
  }
  EXPECT_THAT(order, testing::ElementsAre(0, 5, 15, 20, 30, 35, 10));
  EXPECT_EQ(other->FindLabel("any"), children[25]->FindLabel("any"));
}

}  // namespace
}  // namespace reelpane
