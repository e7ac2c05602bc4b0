#ifndef SolverUI_Tests_TestDisplayRangeH
#define SolverUI_Tests_TestDisplayRangeH

#include <utility>

#include <QString>
#include <QStringList>

/*! The display numbers the tests' own X servers may take: 150 to 249, or the range
	KORVINA_TEST_X_DISPLAYS names ("first-last"; a malformed one is ignored). */
inline std::pair<int, int> testDisplayRange() {
	const QStringList range = qEnvironmentVariable("KORVINA_TEST_X_DISPLAYS").split('-');
	if (range.size() == 2 && range[0].toInt() > 0 && range[1].toInt() >= range[0].toInt())
		return { range[0].toInt(), range[1].toInt() };
	return { 150, 249 };
}

#endif // SolverUI_Tests_TestDisplayRangeH
