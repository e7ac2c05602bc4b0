#ifndef ZEK_IntParameterH
#define ZEK_IntParameterH

#include <string>

namespace ZEK {

/*! A named integer. An integer parameter with an empty name counts as not set. */
class IntParameter {
public:
	/*! Sets name and value. */
	void set(const std::string & name, int value);

	/*! Keyword name; empty means "not set". */
	std::string		name;
	/*! The value. */
	int				value = 0;
};

} // namespace ZEK

#endif // ZEK_IntParameterH
