// (course content to come)
