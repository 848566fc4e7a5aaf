#include "querybuilder/ast/parsing/Recognizer.h"

#include <algorithm>

namespace {

using TType = TvqElement::TType;

constexpr int kNone = -1;

// One live reading.
struct TWayPoint {
    int Next;    // the index of the token it takes next
    int Origin;  // from which of the way points that entered the current rule it descends
    int Trail;   // its last step inside the current rule
};

// A link of a reading's chain of decisions: one decision, or the whole chain of a rule that it called.
struct TStep {
    int Previous;
    int Decision;
    int Called;
};

// What a rule made of an ordered list of start tokens. The order is part of the key, since it decides the winner.
struct TMemo {
    int Other;  // the next memo whose list starts at the same token
    int Rule;
    bool RequireLeftOperand;
    int Starts;  // where the start list and then the results lie in the store
    int StartCount;
    int ResultCount;
};

struct TTooDeep {
    int Token;
};

// The lists of way points form one stack. Every operation takes the index at which the topmost list begins, and
// leaves there the way points that have passed the element.
class TRecognizer {
public:
    TRecognizer(const TvqGrammar& grammar, std::span<const TvqToken> tokens, const TvqParserOptions& options)
        : tokens_(tokens),
          options_(options),
          nesting_(grammar.Rules().size()),
          firstMemo_(tokens.size(), kNone),
          marks_(tokens.size()) {
        steps_.reserve(tokens.size() * 20);
        memos_.reserve(tokens.size() * 6);
        store_.reserve(tokens.size() * 12);
    }

    TvqRecognition Read(const TvqElement& entry) {
        points_.push_back({0, 0, kNone});
        try {
            Run(entry, 0);
        } catch (const TTooDeep& tooDeep) {
            return {.ErrorTokenIndex = tooDeep.Token, .TooDeep = true};
        }
        for (const TWayPoint& point : points_) {
            if (KindAt(point) == kEndOfText)
                return {.Decisions = DecisionsOf(point.Trail)};
        }
        return {.ErrorTokenIndex = furthest_ + 1};
    }

private:
    int Top() const { return static_cast<int>(points_.size()); }
    int KindAt(const TWayPoint& point) const { return tokens_[point.Next].Kind; }

    void Run(const TvqElement& element, int list) {
        if (list == Top())
            return;
        switch (element.Type) {
        case TType::Terminal: return Expect(element.Kind, list);
        case TType::Call: return Call(*element.Rule, list);
        case TType::Sequence: return Sequence(element, list);
        case TType::Choice: return Choice(element, list);
        case TType::Option: return Option(element, list);
        case TType::Repetition: return Repetition(element, list);
        case TType::Gate: return Filter(element.Gate, list);
        }
    }

    void Expect(int kind, int list) {
        KeepIf(list, list, [&](TWayPoint& point) {
            if (KindAt(point) != kind)
                return false;
            furthest_ = std::max(furthest_, point.Next++);
            return true;
        });
    }

    void Filter(const TvqGate& gate, int list) {
        KeepIf(list, list, [&](const TWayPoint& point) {
            return gate.IsOnSettings() ? gate.IsOpen(options_) : Holds(gate, point.Next) != gate.Negated;
        });
    }

    bool Holds(const TvqGate& gate, size_t next) const {
        switch (gate.Test) {
        case TvqGate::TTest::NextToken: return gate.Kinds[tokens_[next].Kind];
        case TvqGate::TTest::SecondToken: return gate.Kinds[tokens_[std::min(next + 1, tokens_.size() - 1)].Kind];
        case TvqGate::TTest::Touching: return next > 0 && tokens_[next - 1].Touches(tokens_[next]);
        default: return options_.ComparisonOperators.contains(tokens_[next].Text, Qt::CaseInsensitive);
        }
    }

    void Sequence(const TvqElement& sequence, int list) {
        const bool required = options_.RequireLeftOperand;
        options_.RequireLeftOperand |= sequence.WithLeftOperand;
        for (size_t part = 0; part < sequence.Parts.size() && list < Top(); ++part)
            Run(sequence.Parts[part], list);
        options_.RequireLeftOperand = required;
    }

    void Choice(const TvqElement& choice, int list) {
        const int results = Top();
        // Most choices meet one way point, and most of their forms do not fit it.
        const int onlyKind = results == list + 1 ? KindAt(points_[list]) : kNone;
        int number = 0;
        for (const TvqElement& form : choice.Parts) {
            if (onlyKind == kNone || form.Ahead[onlyKind])
                Run(form, Branch(list, results, form.Ahead, number));
            ++number;
        }
        Merge(list, results);
    }

    void Option(const TvqElement& option, int list) {
        const int results = Top();
        Run(option.Parts[0], Branch(list, results, option.Parts[0].Ahead, 1));
        Branch(list, results, option.Follow, 0);
        Merge(list, results);
    }

    void Repetition(const TvqElement& repetition, int list) {
        const size_t visits = visited_.size();
        int latest = kNone;
        while (KeepUnvisited(list, visits, latest)) {
            const int stopped = Top();
            Branch(list, stopped, repetition.Follow, 0);
            const int going = Branch(list, stopped, repetition.Parts[0].Ahead, 1);
            points_.erase(points_.begin() + list, points_.begin() + stopped);
            list += going - stopped;
            Run(repetition.Parts[0], list);
        }
        visited_.resize(visits);
    }

    // A token that fewer repetitions have reached already leads to nothing new.
    bool KeepUnvisited(int list, size_t visits, int& latest) {
        KeepIf(list, list, [&](const TWayPoint& point) {
            if (point.Next <= latest &&
                std::find(visited_.begin() + visits, visited_.end(), point.Next) != visited_.end())
                return false;
            latest = std::max(latest, point.Next);
            visited_.push_back(point.Next);
            return true;
        });
        return list < Top();
    }

    // Starts a new list with those of the way points whose next token fits, and records the decision on them.
    int Branch(int begin, int end, const TvqKindSet& ahead, int decision) {
        const int list = Top();
        for (int index = begin; index < end; ++index) {
            if (const TWayPoint point = points_[index]; ahead[KindAt(point)])
                points_.push_back({point.Next, point.Origin, AddStep({point.Trail, decision, kNone})});
        }
        return list;
    }

    // Puts the results in place of the list. Of the way points at one token only the first can ever win.
    void Merge(int list, int results) {
        ++mark_;
        KeepIf(list, results,
               [&](const TWayPoint& point) { return std::exchange(marks_[point.Next], mark_) != mark_; });
    }

    // Moves the way points from an index on that pass the test to the list, and drops the rest.
    void KeepIf(int list, int from, const auto& passes) {
        for (; from < Top(); ++from) {
            if (passes(points_[from]))
                points_[list++] = points_[from];
        }
        points_.resize(list);
    }

    void Call(const TvqRule& rule, int list) {
        const int end = Top();
        int memo = FindMemo(rule, list);
        if (memo == kNone) {
            if (++nesting_[rule.Index] > kMaxNesting)
                throw TTooDeep{points_[list].Next};
            Run(rule.Body, Restart(list));
            --nesting_[rule.Index];
            memo = Remember(rule, list, end);
        }
        Continue(memos_[memo], list);
    }

    // Starts a new list at the same tokens but without a past, so that its results serve every caller.
    int Restart(int list) {
        const int end = Top();
        for (int index = list; index < end; ++index)
            points_.push_back({points_[index].Next, index - list, kNone});
        return end;
    }

    int FindMemo(const TvqRule& rule, int list) const {
        for (int index = firstMemo_[points_[list].Next]; index != kNone; index = memos_[index].Other) {
            const TMemo& memo = memos_[index];
            if (memo.Rule == rule.Index && memo.RequireLeftOperand == options_.RequireLeftOperand &&
                std::ranges::equal(std::span(points_).subspan(list),
                                   std::span(store_).subspan(memo.Starts, memo.StartCount), {}, &TWayPoint::Next,
                                   &TWayPoint::Next))
                return index;
        }
        return kNone;
    }

    int Remember(const TvqRule& rule, int list, int results) {
        int& first = firstMemo_[points_[list].Next];
        memos_.push_back({first, rule.Index, options_.RequireLeftOperand, static_cast<int>(store_.size()),
                          results - list, Top() - results});
        store_.insert(store_.end(), points_.begin() + list, points_.end());
        points_.resize(results);
        return first = static_cast<int>(memos_.size()) - 1;
    }

    // Replaces the way points that called a rule by the rule's results, each joined to the past of its origin.
    void Continue(const TMemo& memo, int list) {
        const int results = Top();
        for (const TWayPoint& result : std::span(store_).subspan(memo.Starts + memo.StartCount, memo.ResultCount)) {
            const TWayPoint caller = points_[list + result.Origin];
            points_.push_back({result.Next, caller.Origin, AddStep({caller.Trail, kNone, result.Trail})});
        }
        points_.erase(points_.begin() + list, points_.begin() + results);
    }

    int AddStep(const TStep& step) {
        steps_.push_back(step);
        return static_cast<int>(steps_.size()) - 1;
    }

    std::vector<int> DecisionsOf(int trail) const {
        std::vector<int> decisions;
        std::vector<int> callers;
        while (trail != kNone || !callers.empty()) {
            if (trail == kNone) {
                trail = callers.back();
                callers.pop_back();
            } else if (const TStep& step = steps_[trail]; step.Decision == kNone) {
                callers.push_back(step.Previous);
                trail = step.Called;
            } else {
                decisions.push_back(step.Decision);
                trail = step.Previous;
            }
        }
        std::ranges::reverse(decisions);
        return decisions;
    }

    std::span<const TvqToken> tokens_;
    TvqParserOptions options_;
    int furthest_ = kNone;

    std::vector<TWayPoint> points_;
    std::vector<TStep> steps_;
    std::vector<int> nesting_;  // by rule
    std::vector<int> visited_;  // the tokens that the running repetitions have reached

    std::vector<TMemo> memos_;
    std::vector<int> firstMemo_;  // by token
    std::vector<TWayPoint> store_;

    std::vector<size_t> marks_;  // by token
    size_t mark_ = 0;
};

}  // namespace

TvqRecognition Recognize(const TvqGrammar& grammar, TvqEntry entry, std::span<const TvqToken> tokens,
                         const TvqParserOptions& options) {
    return TRecognizer(grammar, tokens, options).Read(grammar.Entry(entry));
}
