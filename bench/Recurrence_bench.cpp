// The cost of the occurrence questions on rules that started 30 years ago, which a day-by-day walk from the start
// would pay for with about 11,000 steps per question, and the cost of one such walk for comparison. Uses the
// settings of the prefix as they are (nothing is written).
#include <cstdio>
#include "core/DateTime.h"
#include "model/RecurrenceInfo.h"
#include "support/Bench.h"

namespace {

const double kTarget = DateTime(2024, 6, 3, 0, 0, 0).GetValue();
const double kStart = DateTime(1994, 6, 3, 0, 0, 0).GetValue();

RecurrenceInfo MakeRule(int pattern)
{
    RecurrenceInfo rule;
    rule.SetPatternPeriod(pattern);
    rule.SetStartDate(kStart);
    std::vector<double> holidays;
    for (int i = 0; i < 30 * 12; ++i)
        holidays.push_back(kStart + i * 30);
    rule.SetDates(holidays);
    return rule;
}

} // namespace

int RunBenchmark(int, char**)
{
    volatile double sink = 0;
    RecurrenceInfo daily = MakeRule(RecurrenceInfo::Daily);
    daily.SetDayWorkDay(RecurrenceInfo::WorkingDaysOnly);
    daily.SetEveryDayIndex(1);
    bench::Measure("daily working days: OccursOn", 20000, [&](long i) { sink = sink + daily.OccursOn(kTarget + i % 500); });
    bench::Measure("daily working days: CountOccurrences", 20000,
                   [&](long i) { sink = sink + daily.CountOccurrences(kTarget + i % 500); });
    daily.SetEndType(RecurrenceInfo::EndAfterOccurrences);
    daily.SetOccurrencesNumber(1000000);
    bench::Measure("daily working days, end by count: OccursOn", 20000,
                   [&](long i) { sink = sink + daily.OccursOn(kTarget + i % 500); });
    bench::Measure("daily working days, end by count: GetNext", 2000,
                   [&](long i) { sink = sink + daily.GetNextOccurrence(kTarget + i % 500); });

    RecurrenceInfo weekly = MakeRule(RecurrenceInfo::Weekly);
    weekly.SetEveryWeekIndex(2);
    weekly.SetMonday(1);
    bench::Measure("weekly every third Monday: GetNext", 2000,
                   [&](long i) { sink = sink + weekly.GetNextOccurrence(kTarget + i % 500); });
    weekly.SetMonday(0);
    bench::Measure("weekly, no weekday (1000 days): GetNext", 2000,
                   [&](long i) { sink = sink + weekly.GetNextOccurrence(kTarget + i % 500); });

    RecurrenceInfo monthly = MakeRule(RecurrenceInfo::Monthly);
    monthly.SetMonthDay(31);
    monthly.SetEndType(RecurrenceInfo::EndAfterOccurrences);
    monthly.SetOccurrencesNumber(1000000);
    bench::Measure("monthly day 31, end by count: OccursOn", 20000,
                   [&](long i) { sink = sink + monthly.OccursOn(kTarget + i % 500); });
    monthly.SetMonthPattern(RecurrenceInfo::OnOrdinalWeekday);
    monthly.SetWeekNoMonth(RecurrenceInfo::LastWeek);
    bench::Measure("monthly last Monday, end by count: GetNext", 2000,
                   [&](long i) { sink = sink + monthly.GetNextOccurrence(kTarget + i % 500); });

    // What one question costs when it walks from the start and asks the holiday rule for every day.
    bench::Measure("comparison: 30-year walk by IsHoliday", 3, [&](long) {
        int count = 0;
        for (double p = kStart; p <= kTarget; ++p)
            count += daily.IsHoliday(p) ? 0 : 1;
        sink = sink + count;
    });
    return 0;
}
