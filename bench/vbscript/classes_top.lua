-- The same program as classes_top.vbs; the property is a getter and a setter method.
local Account = {}
Account.__index = Account

function Account.new()
  return setmetatable({balance_ = 0, count = 0}, Account)
end

function Account:getBalance()
  return self.balance_
end

function Account:setBalance(value)
  self.balance_ = value
end

function Account:deposit(amount)
  self.balance_ = (self.balance_ + amount) % 100003
  self.count = self.count + 1
end

local n = tonumber(arg[1])
local savings = Account.new()
for i = 1, n do
  savings:deposit(i)
  if savings:getBalance() > 50000 then
    savings:setBalance(savings:getBalance() - 50000)
  end
end
print(savings:getBalance() .. " " .. savings.count)
