-- The same program as calls_top.vbs; the running total is a chunk variable the function
-- updates.
local n = tonumber(arg[1])
local acc, total = 0, 0

local function blend(a, b)
  a = a * 7 + b
  return a % 1009
end

local function bump(amount)
  total = total + amount
end

for i = 1, n do
  acc = blend(i, acc)
  bump(acc % 3)
end
print(acc .. " " .. total)
