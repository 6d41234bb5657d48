// What the online sync queue keeps of the plan store: the one read it needs.
#pragma once

class Person;

class IDataManager {
public:
    // Fills the person with the given ID; raises E_POINTER when the plan holds no such person.
    virtual void GetPerson(int id, Person& person) = 0;

protected:
    ~IDataManager() = default;
};
