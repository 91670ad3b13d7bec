#include "dialog/test_seam.h"

#include <deque>

namespace dlg {
namespace {
struct SeamState {
  bool enabled = false;
  std::deque<int> messageAnswers;
  std::deque<TestSeam::ModalAnswer> modalAnswers;
  std::vector<ShownMessage> messages;
  std::vector<ShownDialog> dialogs;
};

// Created on first use, so it is ready even for calls made during static initialisation.
SeamState& State() {
  static SeamState state;
  return state;
}
}  // namespace

void TestSeam::Enable(bool on) {
  State().enabled = on;
}
bool TestSeam::IsEnabled() {
  return State().enabled;
}

void TestSeam::Reset() {
  SeamState& s = State();
  s.messageAnswers.clear();
  s.modalAnswers.clear();
  s.messages.clear();
  s.dialogs.clear();
}

void TestSeam::QueueMessageBoxAnswer(int answer) {
  State().messageAnswers.push_back(answer);
}

void TestSeam::QueueModal(ModalAction action, int result) {
  State().modalAnswers.push_back({std::move(action), result});
}

// Refers to the live log: a later record may move its elements and Reset empties it.
const std::vector<ShownMessage>& TestSeam::Messages() {
  return State().messages;
}
const std::vector<ShownDialog>& TestSeam::Dialogs() {
  return State().dialogs;
}
std::size_t TestSeam::PendingMessageAnswers() {
  return State().messageAnswers.size();
}
std::size_t TestSeam::PendingModalAnswers() {
  return State().modalAnswers.size();
}

// Empty both when disabled and when nothing is queued; the caller supplies the default.
std::optional<int> TestSeam::TakeMessageBoxAnswer() {
  SeamState& s = State();
  if (!s.enabled || s.messageAnswers.empty()) return std::nullopt;
  const int answer = s.messageAnswers.front();
  s.messageAnswers.pop_front();
  return answer;
}

std::optional<TestSeam::ModalAnswer> TestSeam::TakeModalAnswer() {
  SeamState& s = State();
  if (!s.enabled) return std::nullopt;
  // Unlike above, an empty queue still yields an answer, without action and with result 2; nullopt
  // means disabled only.
  if (s.modalAnswers.empty()) return ModalAnswer{};
  ModalAnswer answer = std::move(s.modalAnswers.front());
  s.modalAnswers.pop_front();
  return answer;
}

void TestSeam::RecordMessage(ShownMessage message) {
  if (State().enabled) State().messages.push_back(std::move(message));
}

void TestSeam::RecordDialog(ShownDialog dialog) {
  if (State().enabled) State().dialogs.push_back(std::move(dialog));
}

}  // namespace dlg
