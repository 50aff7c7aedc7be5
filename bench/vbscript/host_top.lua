-- The same program as host_top.vbs; the host object is a table with methods.
local host = {value_ = 0, calls_ = 0}

function host:add(amount)
  self.value_ = self.value_ + amount
  self.calls_ = self.calls_ + 1
end

function host:value()
  return self.value_
end

function host:setValue(value)
  self.value_ = value
end

function host:calls()
  return self.calls_
end

local n = tonumber(arg[1])
for i = 1, n do
  host:add(i % 10)
  if host:value() > 1000 then
    host:setValue(host:value() - 1000)
  end
end
print(host:value() .. " " .. host:calls())
