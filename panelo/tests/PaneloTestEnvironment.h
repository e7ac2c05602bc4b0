#ifndef PaneloTestEnvironmentH
#define PaneloTestEnvironmentH

#include <QString>

namespace PaneloTest {

/*! The private root of this test process: the XDG configuration, data and cache homes lie
	below it, so that no test reads or writes the user's own settings. */
QString processRoot();

/*! Sets an environment variable for the lifetime of the object and restores it afterwards. */
class EnvGuard {
public:
	EnvGuard(const char * name, const QString & value);
	~EnvGuard();
	EnvGuard(const EnvGuard &) = delete;
	EnvGuard & operator=(const EnvGuard &) = delete;
private:
	const char *	m_name;
	bool			m_wasSet;
	QByteArray		m_old;
};

} // namespace PaneloTest

#endif // PaneloTestEnvironmentH
