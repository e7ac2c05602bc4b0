#ifndef MainWindowTestEnvironmentH
#define MainWindowTestEnvironmentH

#include <QString>

namespace MainWindowTest {

/*! The folder below which the test program keeps its home, settings and user data. */
QString processRoot();

/*! Answers the question to convert single-element output assignments (asked when a project
	such as the example Wall1D is read) with No; every other question goes to the hook in place. */
void declineDataUpgrade();

} // namespace MainWindowTest

#endif // MainWindowTestEnvironmentH
