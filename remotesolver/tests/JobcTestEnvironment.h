#ifndef JOBC_JobcTestEnvironmentH
#define JOBC_JobcTestEnvironmentH

#include <QString>
#include <QStringList>

namespace JobcTest {

/*! The folder below which the test program keeps its settings and files. */
QString processRoot();

/*! The message boxes shown since recordBoxes(), as "title|text". */
QStringList & shownBoxes();

/*! Lets critical and information boxes through, recorded in shownBoxes(); every other dialog
	still fails the test. */
void recordBoxes();

} // namespace JobcTest

#endif // JOBC_JobcTestEnvironmentH
