#ifndef MainWindowTestEnvironmentH
#define MainWindowTestEnvironmentH

#include <QString>

namespace MainWindowTest {

/*! The folder below which the test program keeps its home, settings and user data. */
QString processRoot();

} // namespace MainWindowTest

#endif // MainWindowTestEnvironmentH
